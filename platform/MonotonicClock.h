// The one clock for intervals (frame and stage times, progress, the bounds on waits), and
// the CPU-time clocks measured beside it. Monotonic: a change of the system's time never
// shows as a long or a negative interval. Header only, so that the video module, which links
// nothing of the program's, uses it too.
#pragma once

#include <time.h>

#include <chrono>

using TMonotonicClock = std::chrono::steady_clock;
using TInstant = TMonotonicClock::time_point;

inline TInstant MonotonicNow() { return TMonotonicClock::now(); }

inline double MsBetween(TInstant From, TInstant To) {
  return std::chrono::duration<double, std::milli>(To - From).count();
}

inline double MsSince(TInstant Start) { return MsBetween(Start, MonotonicNow()); }

// The instant BoundMs from now, for waits that give up.
inline TInstant DeadlineIn(int BoundMs) { return MonotonicNow() + std::chrono::milliseconds(BoundMs); }

// Milliseconds on one of the system's clocks (0 when it cannot be read).
inline double ClockMs(clockid_t Clock) {
  timespec Now{};
  if (clock_gettime(Clock, &Now) != 0) return 0;
  return static_cast<double>(Now.tv_sec) * 1000.0 + Now.tv_nsec / 1.0e6;
}

// CPU time of the calling thread alone: its own cost, whatever else the machine runs.
inline double ThreadCpuMilliseconds() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }
// CPU time of the whole process so far, all threads (the rasteriser's included).
inline double ProcessCpuMilliseconds() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }
