// The process's address-space limit (ulimit -v) against what drawing needs, looked at before
// any display or GL context is opened: under a limit that is too low, Mesa's software
// rasteriser fails inside LLVM ("Unable to allocate section memory") and ends the process by
// a signal, so a run refuses to start instead, with a message that says what to do.
//
// What drawing needs was measured (the smallest limit each kind of run finished under, on a
// 2-core machine): about 620 MB for pictures and 850 MB for a 1920 x 1080 recording.
// llvmpipe starts a thread per core, each with its stack and, through the C library, a heap
// arena of its own; the budget below covers that with a margin.
#pragma once

#include <cstdint>
#include <string>

// The address space a run needs in bytes: 512 MB, 96 MB a core (Cores, at least 1, at most
// 32, the most threads llvmpipe starts), and 384 MB more for a recording (FFmpeg, the encoder's
// thread and its frame buffers).
uint64_t AddressSpaceNeeded(unsigned Cores, bool Recording);

// "" when the process's address-space limit is at least AddressSpaceNeeded for this machine's
// cores, else the message: the limit, the need, and how to lift it.
std::string AddressSpaceProblem(bool Recording);
// The same against a limit given in bytes (tests).
std::string AddressSpaceProblem(uint64_t Limit, unsigned Cores, bool Recording);
