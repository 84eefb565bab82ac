// The benchmark's probes of this process, read from the kernel: resident memory, CPU time,
// and time since the process started.
#include "platform/ProcessProbes.h"

#include <unistd.h>

#include <cstdio>

long ResidentKilobytes() {
  std::FILE* File = std::fopen("/proc/self/statm", "r");
  if (!File) return -1;
  long Size = 0, Resident = 0;
  const bool Read = std::fscanf(File, "%ld %ld", &Size, &Resident) == 2;
  std::fclose(File);
  return Read ? Resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

double MillisecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks since boot, on the clock
  // that CLOCK_BOOTTIME reads. The command name (field 2) may hold spaces: skip past its ')'.
  std::FILE* File = std::fopen("/proc/self/stat", "r");
  if (!File) return -1;
  char Text[1024];
  const size_t Length = std::fread(Text, 1, sizeof Text - 1, File);
  std::fclose(File);
  Text[Length] = '\0';
  const char* At = nullptr;
  for (const char* P = Text; *P; ++P)
    if (*P == ')') At = P;
  if (!At) return -1;
  unsigned long long StartTicks = 0;
  // After ')' come fields 3 to 21 (19 of them), then the start time.
  if (std::sscanf(At + 1,
                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &StartTicks) != 1)
    return -1;
  const long TicksPerSecond = sysconf(_SC_CLK_TCK);
  const double NowMs = ClockMs(CLOCK_BOOTTIME);
  if (TicksPerSecond <= 0 || NowMs <= 0) return -1;
  return NowMs - static_cast<double>(StartTicks) * 1000.0 / static_cast<double>(TicksPerSecond);
}
