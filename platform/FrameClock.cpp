#include "platform/FrameClock.h"

TFrameClock::TFrameClock(uint32_t IntervalMs, uint64_t StartMs)
    : Interval_(IntervalMs > 0 ? IntervalMs : 1), NextDue_(StartMs) {}

uint64_t TFrameClock::TimeUntilDue(uint64_t NowMs) const {
  return NowMs >= NextDue_ ? 0 : NextDue_ - NowMs;
}

bool TFrameClock::TakeTick(uint64_t NowMs) {
  if (NowMs < NextDue_) return false;
  // Every grid point up to NowMs has fallen due; they count as one tick.
  NextDue_ += Interval_ * ((NowMs - NextDue_) / Interval_ + 1);
  return true;
}
