// The recording's progress: the bar and the lines it prints, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "app/RecordProgress.h"
#include "tests/support/ProgramHarness.h"

namespace {

TEST(RecordProgress, BarAndLineSayFramesRateAndTimeLeft) {
  const TProgressState State{120, 6000, 4.0};  // 30 frames a second, 196 s to go
  EXPECT_EQ(ProgressBar(State, 10), "[----------]  120/6000 frames  30.0 fps  3:16 left");
  EXPECT_EQ(ProgressBar({3000, 6000, 100.0}, 10), "[#####-----]  3000/6000 frames  30.0 fps  1:40 left");
  EXPECT_EQ(ProgressLine(State), "orrery: recording frame 120 of 6000, 30.0 frames a second, 3:16 left");
  EXPECT_EQ(ProgressLine({0, 10, 0.0}), "orrery: recording frame 0 of 10, 0.0 frames a second, ? left");
  EXPECT_EQ(Duration(0), "0:00");
  EXPECT_EQ(Duration(59.2), "1:00");
  EXPECT_EQ(Duration(3725), "1:02:05");
}

std::string Printed(bool Terminal, const std::vector<std::pair<int, double>>& Updates, int Total) {
  TTempDir Dir;
  std::FILE* Out = std::fopen(Dir.File("out.txt").c_str(), "w+");
  {
    TRecordProgress Progress(Out, Terminal, Total, 5.0);
    for (const auto& [Done, Seconds] : Updates) Progress.Update(Done, Seconds);
    Progress.End();
  }
  std::fclose(Out);
  return ReadTextFile(Dir.File("out.txt"));
}

TEST(RecordProgress, PlainLinesForTheFirstFrameAndEveryFewSeconds) {
  const std::string Text = Printed(false, {{1, 0.03}, {2, 0.06}, {100, 3.0}, {200, 6.0}, {201, 6.1}, {300, 9.0}}, 300);
  EXPECT_EQ(Text,
            "orrery: recording frame 1 of 300, 33.3 frames a second, 0:09 left\n"
            "orrery: recording frame 200 of 300, 33.3 frames a second, 0:03 left\n");
  // Done before the next line was due: the first frame's alone (the figures say the rest).
  EXPECT_EQ(Printed(false, {{1, 0.03}, {50, 1.5}, {90, 4.9}}, 90),
            "orrery: recording frame 1 of 90, 33.3 frames a second, 0:03 left\n");
}

TEST(RecordProgress, TerminalRedrawsOneLineAndEndsIt) {
  const std::string Text = Printed(true, {{1, 0.5}, {2, 0.55}, {4, 1.0}}, 4);
  EXPECT_EQ(std::count(Text.begin(), Text.end(), '\r'), 2);  // frame 2 comes too soon after frame 1
  EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 1);
  EXPECT_NE(Text.find("4/4 frames"), std::string::npos);
  EXPECT_EQ(Text.back(), '\n');
}


// A stream whose reader has gone (EPIPE): one failed write, and the progress stops printing,
// on a terminal and off one.
ssize_t ClosedPipeWrite(void* Cookie, const char*, size_t) {
  ++*static_cast<int*>(Cookie);
  errno = EPIPE;
  return -1;
}

TEST(RecordProgress, StopsPrintingOnceTheReaderHasGone) {
  for (const bool Terminal : {false, true}) {
    int Writes = 0;
    cookie_io_functions_t Functions = {nullptr, ClosedPipeWrite, nullptr, nullptr};
    std::FILE* Out = fopencookie(&Writes, "w", Functions);
    ASSERT_NE(Out, nullptr);
    {
      TRecordProgress Progress(Out, Terminal, 300, 5.0);
      for (int Done = 1; Done <= 300; Done += 20) Progress.Update(Done, Done * 0.5);
      Progress.Update(300, 200.0);
      Progress.End();
    }
    std::fclose(Out);
    EXPECT_EQ(Writes, 1) << (Terminal ? "terminal" : "lines");
  }
}

}  // namespace
