// The frame timer's schedule as logic: ticks on a 30 ms grid from the loop's start, late ticks
// merged into one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FrameClock.h"

namespace {

// One look at the clock: the time, whether a tick is taken then, and the wait it reports
// afterwards (before taking, when nothing is due).
struct TStep {
  uint64_t Now;
  bool Ticks;
  uint64_t NextDue;
};

struct TScheduleCase {
  const char* Name;
  std::vector<TStep> Steps;
};

class FrameClockSchedule : public ::testing::TestWithParam<TScheduleCase> {};

TEST_P(FrameClockSchedule, TicksAndMergesAsListed) {
  TFrameClock Clock(30, 1000);
  for (const TStep& Step : GetParam().Steps) {
    SCOPED_TRACE(Step.Now);
    EXPECT_EQ(Clock.TimeUntilDue(Step.Now) == 0, Step.Ticks);
    EXPECT_EQ(Clock.TakeTick(Step.Now), Step.Ticks);
    EXPECT_EQ(Clock.NextDue(), Step.NextDue);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameClockSchedule,
    ::testing::Values(
        // Frames that fit: one tick per grid point (the start included), none in between.
        TScheduleCase{"OnTime", {{1000, true, 1030}, {1029, false, 1030}, {1030, true, 1060},
                                 {1045, false, 1060}, {1060, true, 1090}, {1091, true, 1120}}},
        // A frame from 1030 to 1100 misses the ticks of 1060 and 1090: one tick follows at
        // once, and the grid resumes at 1120 (no second catch-up frame).
        TScheduleCase{"LateTicksMerge", {{1030, true, 1060}, {1100, true, 1120},
                                         {1101, false, 1120}, {1120, true, 1150}}},
        // A very long frame (a second) still yields exactly one tick afterwards.
        TScheduleCase{"LongStall", {{1030, true, 1060}, {2035, true, 2050}, {2040, false, 2050},
                                    {2050, true, 2080}}},
        // Exactly on a grid point after a stall: that point is taken, the next is 30 later.
        TScheduleCase{"StallEndingOnGrid", {{1030, true, 1060}, {1120, true, 1150}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The timer has run through all of start-up by the time the loop begins: the first frame
// is due at once, and only then does the wait for the next begin.
TEST(FrameClock, TheFirstTickIsDueAtTheStart) {
  TFrameClock Clock(30, 1000);
  EXPECT_EQ(Clock.NextDue(), 1000u);
  EXPECT_EQ(Clock.TimeUntilDue(1000), 0u);
  EXPECT_TRUE(Clock.TakeTick(1000));
  EXPECT_FALSE(Clock.TakeTick(1000)) << "one frame per grid point, never two at once";
  EXPECT_EQ(Clock.NextDue(), 1030u);
  // A first frame that runs late is followed at once by one more, not by a queue.
  TFrameClock Late(30, 1000);
  EXPECT_TRUE(Late.TakeTick(1000));
  EXPECT_TRUE(Late.TakeTick(1095));
  EXPECT_EQ(Late.NextDue(), 1120u);
}

TEST(FrameClock, WaitCountsDownToTheNextTick) {
  TFrameClock Clock(30, 500);
  EXPECT_EQ(Clock.TimeUntilDue(500), 0u);
  ASSERT_TRUE(Clock.TakeTick(500));
  EXPECT_EQ(Clock.TimeUntilDue(500), 30u);
  EXPECT_EQ(Clock.TimeUntilDue(520), 10u);
  EXPECT_EQ(Clock.TimeUntilDue(530), 0u);
  EXPECT_EQ(Clock.TimeUntilDue(9999), 0u);
}

}  // namespace
