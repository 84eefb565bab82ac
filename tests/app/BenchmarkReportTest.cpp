// The benchmark's report: which goal applies to a client size, the verdict next to each
// figure, the stage and start-up figures a run collects, and the JSON that carries them.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Benchmark.h"
#include "app/BenchmarkReport.h"
#include "platform/ProcessProbes.h"
#include "tests/support/TestSupport.h"

namespace {

struct TGoalCase {
  int Width, Height;
  double GoalMs;
};

class FrameGoalTable : public ::testing::TestWithParam<TGoalCase> {};

TEST_P(FrameGoalTable, PicksTheGoalOfTheClientSize) {
  EXPECT_EQ(FrameGoalMs(GetParam().Width, GetParam().Height), GetParam().GoalMs);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameGoalTable,
                         ::testing::Values(TGoalCase{1920, 1080, 30}, TGoalCase{1920, 1053, 30},
                                           TGoalCase{1600, 900, 30}, TGoalCase{1281, 720, 30},
                                           TGoalCase{1280, 720, 15}, TGoalCase{1280, 693, 15},
                                           TGoalCase{640, 360, 15}));

// A report with one frame time repeated, the given size and a memory sample at frame 1,000.
TBenchmarkReport MakeReport(int Width, int Height, double FrameMs, long ResidentKb1000,
                            long ResidentKbLast, int LastFrame) {
  TBenchmarkReport R;
  R.Width = Width;
  R.Height = Height;
  R.Renderer = "llvmpipe \"test\"";
  R.FrameTimesMs.assign(4, FrameMs);
  R.Frame = ComputeFrameStats(R.FrameTimesMs);
  R.FrameCpu = ComputeFrameStats(R.FrameTimesMs);
  for (auto& Stage : R.Stages) Stage = ComputeFrameStats({FrameMs / 4});
  R.Startup.BeforeFormMs = 50;
  R.Startup.StepMs = {1, 40, 60, 10, 20};
  R.Startup.ToFirstFrameMs = 70;
  R.Startup.FirstFrameMs = 251;
  R.Memory = {{1000, ResidentKb1000}, {LastFrame, ResidentKbLast}};
  return R;
}

std::string Printed(const TBenchmarkReport& R) {
  std::ostringstream Out;
  PrintBenchmarkReport(Out, R);
  return Out.str();
}

bool Contains(const std::string& Text, const std::string& Part) {
  return Text.find(Part) != std::string::npos;
}

struct TVerdictCase {
  const char* Name;
  int Width, Height;
  double FrameMs;
  long Resident1000, ResidentLast;
  const char* FrameLine;   // part of the frame line
  const char* MemoryLine;  // part of the memory lines
  const char* GrowthLine;
};

class Verdicts : public ::testing::TestWithParam<TVerdictCase> {};

TEST_P(Verdicts, StandNextToTheirFigures) {
  const TVerdictCase& C = GetParam();
  const std::string Text =
      Printed(MakeReport(C.Width, C.Height, C.FrameMs, C.Resident1000, C.ResidentLast, 20000));
  EXPECT_TRUE(Contains(Text, C.FrameLine)) << Text;
  EXPECT_TRUE(Contains(Text, C.MemoryLine)) << Text;
  EXPECT_TRUE(Contains(Text, C.GrowthLine)) << Text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdicts,
    ::testing::Values(
        TVerdictCase{"FullHdMet", 1920, 1080, 29.5, 100 * 1024, 100 * 1024,
                     "goal: median <= 30 ms at 1920 x 1080  met", "100.0 MB after frame 1000",
                     "growth since frame 1000: +0 kB   goal: none up to frame 20000 (within 1024 kB)  met"},
        TVerdictCase{"FullHdMissed", 1920, 1080, 30.5, 129 * 1024, 129 * 1024 + 1025,
                     "goal: median <= 30 ms at 1920 x 1080  NOT MET",
                     "goal: <= 128 MB  NOT MET",
                     "+1025 kB   goal: none up to frame 20000 (within 1024 kB)  NOT MET"},
        TVerdictCase{"HdMet", 1280, 720, 14.0, 90 * 1024, 90 * 1024 - 4,
                     "goal: median <= 15 ms at 1280 x 720  met", "goal: <= 128 MB  met",
                     "-4 kB   goal: none up to frame 20000 (within 1024 kB)  met"},
        TVerdictCase{"HdMissed", 1280, 720, 16.0, 90 * 1024, 90 * 1024 + 1024,
                     "goal: median <= 15 ms at 1280 x 720  NOT MET", "90.0 MB after frame 1000",
                     "+1024 kB   goal: none up to frame 20000 (within 1024 kB)  met"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BenchmarkReport, StartupLinesNameEveryStepAndTheGoal) {
  const std::string Text = Printed(MakeReport(1920, 1080, 20, 1024, 1024, 1000));
  EXPECT_TRUE(Contains(Text, "first frame presented 251.0 ms after process start   goal: <= 300 ms"))
      << Text;
  EXPECT_TRUE(Contains(Text, "on a warm run  met")) << Text;
  for (const char* Step : {"  music 1.0 ms", "  context 40.0 ms", "  models 60.0 ms",
                           "  room 10.0 ms", "  shaders 20.0 ms", "window and first frame 70.0 ms"})
    EXPECT_TRUE(Contains(Text, Step)) << Step << "\n" << Text;
  for (const char* Stage : {"bloom pass", "cube-map pass", "final view", "buffer swap"})
    EXPECT_TRUE(Contains(Text, Stage)) << Stage;
  // The first line keeps the short form that scripts read.
  EXPECT_EQ(Text.rfind("frames 4  median 20.000 ms  p95 20.000 ms  max 20.000 ms\n", 0), 0u) << Text;
}

TEST(BenchmarkReport, ShortRunSaysTheMemoryGoalWasNotReached) {
  TBenchmarkReport R = MakeReport(1920, 1080, 20, 1024, 1024, 500);
  R.Memory = {{500, 2048}};
  const std::string Text = Printed(R);
  EXPECT_TRUE(Contains(Text, "after frame 1000 not reached")) << Text;
  EXPECT_FALSE(Contains(Text, "growth")) << Text;
}

TEST(BenchmarkReport, JsonCarriesTheSameFigures) {
  const TBenchmarkReport R = MakeReport(1280, 720, 12.5, 1024, 2048, 3000);
  TTempDir Dir;
  WriteBenchmarkJson(Dir.File("b.json"), R);
  std::ifstream In(Dir.File("b.json"));
  const std::string Json((std::istreambuf_iterator<char>(In)), {});
  for (const char* Part :
       {"{\"frames\": 4, \"median_ms\": 12.500, \"p95_ms\": 12.500, \"max_ms\": 12.500,",
        "\"width\": 1280, \"height\": 720", "\"renderer\": \"llvmpipe \\\"test\\\"\"",
        "\"goal_median_ms\": 15", "\"bloom_pass\": {\"median_ms\": 3.125",
        "\"cube_map_pass\": {", "\"final_view\": {", "\"buffer_swap\": {",
        "\"frame_cpu\": {\"median_ms\": 12.500", "\"first_frame_ms\": 251.000",
        "\"goal_ms\": 300", "\"before_startup_ms\": 50.000", "\"music_ms\": 1.000",
        "\"context_ms\": 40.000", "\"models_ms\": 60.000", "\"room_ms\": 10.000",
        "\"shaders_ms\": 20.000", "\"window_and_first_frame_ms\": 70.000",
        "\"goal_resident_mb\": 128", "\"resident_kb\": [[1000, 1024], [3000, 2048]]",
        "\"frame_times_ms\": [12.500, 12.500, 12.500, 12.500]}"})
    EXPECT_TRUE(Contains(Json, Part)) << Part << "\n" << Json;
  // Braces and brackets balance outside strings.
  int Depth = 0;
  bool InString = false;
  for (size_t I = 0; I < Json.size(); ++I) {
    const char C = Json[I];
    if (InString) {
      if (C == '\\') ++I;
      else if (C == '"') InString = false;
      continue;
    }
    if (C == '"') InString = true;
    else if (C == '{' || C == '[') ++Depth;
    else if (C == '}' || C == ']') --Depth;
    ASSERT_GE(Depth, 0) << I;
  }
  EXPECT_EQ(Depth, 0);
}

TEST(BenchmarkReport, MissingFiguresAreNullInJsonAndNotAvailableInPrint) {
  TBenchmarkReport R = MakeReport(1920, 1080, 20, 1024, 1024, 1000);
  R.Startup = TStartupTimes();
  TTempDir Dir;
  WriteBenchmarkJson(Dir.File("b.json"), R);
  std::ifstream In(Dir.File("b.json"));
  const std::string Json((std::istreambuf_iterator<char>(In)), {});
  EXPECT_TRUE(Contains(Json, "\"first_frame_ms\": null")) << Json;
  EXPECT_TRUE(Contains(Json, "\"shaders_ms\": null")) << Json;
  const std::string Text = Printed(R);
  EXPECT_TRUE(Contains(Text, "first frame presented n/a")) << Text;
  EXPECT_TRUE(Contains(Text, "unknown")) << Text;
}

// The message names the file and gives the system's reason; a full disk leaves no empty or
// partial file under the asked name (and the old figures, when there were some).
TEST(BenchmarkReport, UnwritableJsonFileIsNamedWithTheReasonAndLeavesNoFile) {
  const TBenchmarkReport R = MakeReport(1920, 1080, 20, 1024, 1024, 1000);
  const auto Failure = [&](const std::string& File) {
    try {
      WriteBenchmarkJson(File, R);
    } catch (const std::exception& Error) {
      return std::string(Error.what());
    }
    return std::string();
  };
  EXPECT_EQ(Failure("/nonexistent-dir/b.json"), "Cannot write \"/nonexistent-dir/b.json\": No such file or directory");
  TTempDir Dir;
  Dir.Write("old.json", std::string("{}\n"));
  std::string Full, FullOld;
  {
    const TFileSizeLimit Disk(100);
    Full = Failure(Dir.File("b.json"));
    FullOld = Failure(Dir.File("old.json"));
  }
  EXPECT_EQ(Full, "Cannot write \"" + Dir.File("b.json") + "\": File too large");
  EXPECT_FALSE(std::filesystem::exists(Dir.File("b.json")));
  EXPECT_NE(FullOld, "");
  EXPECT_EQ(ReadFileBytes(Dir.File("old.json")).size(), 3u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

// The timer's own bookkeeping, without GL: every stage gets one time per frame, the swap
// ends with the frame, the start-up steps are kept in their slots, and the drawing area is
// the one the first frame was drawn on.
TEST(FrameTimer, CollectsEveryStageOncePerFrameAndTheStartupSteps) {
  TFrameTimer Timer;
  for (int S = 0; S < StartupStepCount; ++S) Timer.StartupStepEnded(static_cast<TStartupStep>(S));
  Timer.DrawingAreaSet(640, 360);
  for (int Frame = 0; Frame < 3; ++Frame) {
    // A resize after the first frame: the report gives the size the frames began with.
    if (Frame == 1) Timer.DrawingAreaSet(800, 600);
    Timer.FrameStarting();
    Timer.StageEnded(TFrameStage::BloomPass);
    Timer.StageEnded(TFrameStage::CubeMapPass);
    Timer.StageEnded(TFrameStage::FinalView);
    Timer.FrameEnded(Frame + 1);
  }
  EXPECT_EQ(Timer.TimesMs().size(), 3u);
  for (int S = 0; S < FrameStageCount; ++S)
    EXPECT_EQ(Timer.StageTimesMs(static_cast<TFrameStage>(S)).size(), 3u) << S;
  const TBenchmarkReport R = Timer.Report();
  EXPECT_EQ(R.Frame.Frames, 3u);
  EXPECT_EQ(R.Width, 640);
  EXPECT_EQ(R.Height, 360);
  EXPECT_EQ(R.FrameCpu.Frames, 3u);
  // The stages partition the frame.
  for (size_t F = 0; F < 3; ++F) {
    double Sum = 0;
    for (int S = 0; S < FrameStageCount; ++S) Sum += Timer.StageTimesMs(static_cast<TFrameStage>(S))[F];
    EXPECT_NEAR(Sum, Timer.TimesMs()[F], 1e-6) << F;
  }
  for (double Step : R.Startup.StepMs) EXPECT_GE(Step, 0);
  EXPECT_GE(R.Startup.ToFirstFrameMs, 0);
  // The last sample is taken after the last frame even when it is no multiple of 1,000.
  ASSERT_EQ(R.Memory.size(), 1u);
  EXPECT_EQ(R.Memory[0].Frame, 3);
  EXPECT_GT(R.Memory[0].ResidentKb, 0);
}

TEST(FrameTimer, ProcessFiguresComeFromTheKernel) {
  const double SinceStart = MillisecondsSinceProcessStart();
  EXPECT_GE(SinceStart, 0);
  EXPECT_LT(SinceStart, 24 * 3600 * 1000.0);
  EXPECT_GT(ResidentKilobytes(), 0);
  const double Cpu = ProcessCpuMilliseconds();
  volatile double Sink = 0;
  for (int I = 0; I < 20000000; ++I) Sink = Sink + I;
  EXPECT_GT(ProcessCpuMilliseconds(), Cpu);
}

}  // namespace

namespace {

// The storage for the expected frames is taken up front: recording them moves nothing, so
// the timer's own bookkeeping does not grow the process during the run.
TEST(FrameTimer, StorageForTheExpectedFramesIsTakenUpFront) {
  TFrameTimer Timer(300);
  const double* Times = Timer.TimesMs().data();
  const double* Swaps = Timer.StageTimesMs(TFrameStage::BufferSwap).data();
  ASSERT_NE(Times, nullptr);
  for (int Frame = 0; Frame < 300; ++Frame) {
    Timer.FrameStarting();
    Timer.StageEnded(TFrameStage::BloomPass);
    Timer.StageEnded(TFrameStage::CubeMapPass);
    Timer.StageEnded(TFrameStage::FinalView);
    Timer.FrameEnded(Frame + 1);
  }
  EXPECT_EQ(Timer.TimesMs().size(), 300u);
  EXPECT_EQ(Timer.TimesMs().data(), Times);
  EXPECT_EQ(Timer.StageTimesMs(TFrameStage::BufferSwap).data(), Swaps);
}

}  // namespace
