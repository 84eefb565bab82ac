// The frame timer's schedule: a tick every Interval milliseconds on a fixed grid. Ticks that
// fall due while a frame is still running are merged into one, so frames never overlap and
// never queue up; a late frame is followed at once by one more, then the grid resumes.
// The timer counts from its creation, and start-up takes far longer than one interval, so
// the first tick is already due when the loop starts: the first frame comes at once.
#pragma once

#include <cstdint>

class TFrameClock {
 public:
  // The first tick falls due at Start, the next at Start + Interval, and so on.
  TFrameClock(uint32_t IntervalMs, uint64_t StartMs);

  // Milliseconds until the next tick is due; 0 when one is due now.
  uint64_t TimeUntilDue(uint64_t NowMs) const;
  // True when a tick is due at NowMs; takes it and every other tick due by then, so any
  // number of late ticks yields one frame.
  bool TakeTick(uint64_t NowMs);
  uint64_t NextDue() const { return NextDue_; }

 private:
  uint64_t Interval_;
  uint64_t NextDue_;
};
