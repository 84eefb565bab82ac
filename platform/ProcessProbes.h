// Probes of this process for the benchmark: resident memory, CPU time over all threads, and
// the time since the kernel started the process.
#pragma once

#include "platform/MonotonicClock.h"  // ProcessCpuMilliseconds

// Resident set size of this process in kB; -1 when it cannot be read.
long ResidentKilobytes();
// Milliseconds from the kernel's record of this process's start to now; the kernel counts
// in clock ticks (10 ms), so the figure has that resolution. -1 when unknown.
double MillisecondsSinceProcessStart();
