/*
 * Turns the raw timings and memory readings of a benchmark run into summary statistics, then
 * writes them as a text table or as one JSON object. The statistics are computed first and handed
 * in through a report structure; the two writers only format that structure and compare it with
 * the goals. A time below zero means the figure was never taken, and each output has its own way
 * of saying so. The JSON is assembled by hand in a string stream and passed on as one finished
 * string, so keys, commas and braces must be kept balanced across the separate statements.
 */
#include "app/BenchmarkReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/OutputFile.h"

// The times are taken by value because they are sorted here; the caller's list keeps its frame
// order, which the JSON later prints.
TFrameStats ComputeFrameStats(std::vector<double> Times) {
  TFrameStats Stats;
  Stats.Frames = Times.size();
  // Without this return, an empty list would reach the middle-element and last-element reads
  // below. The result keeps its zeros.
  if (Times.empty()) return Stats;
  std::sort(Times.begin(), Times.end());
  const size_t N = Times.size();
  // Needs the sorted list. Times 4, 1, 3, 2 sort to 1, 2, 3, 4, and the median is (2 + 3) / 2 =
  // 2.5.
  Stats.MedianMs = N % 2 ? Times[N / 2] : (Times[N / 2 - 1] + Times[N / 2]) / 2;
  // The rank counts from 1, hence the - 1 when indexing. For 30 times, 0.95 * 30 = 28.5 rounds up
  // to rank 29, index 28; for 10 times, rank 10 is the maximum itself. The clamp keeps the index
  // inside the list.
  const size_t Rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(N)));
  Stats.Percentile95Ms = Times[std::min(N, std::max<size_t>(Rank, 1)) - 1];
  Stats.MaxMs = Times.back();
  return Stats;
}

// Only the pixel count matters, not the shape: 1024 x 900 is 921,600 pixels, exactly the limit,
// and still gets the 1280 x 720 goal, while 1000 x 1000 gets the other.
double FrameGoalMs(int Width, int Height) {
  return static_cast<long>(Width) * Height <= 1280L * 720 ? TBenchmarkGoals::FrameMedianMsHd
                                                          : TBenchmarkGoals::FrameMedianMsFullHd;
}

namespace {

// Names in enumeration order: for the report's lines and for the JSON keys.
const char* const StageNames[FrameStageCount] = {"bloom pass", "cube-map pass", "final view",
                                                 "buffer swap"};
const char* const StageKeys[FrameStageCount] = {"bloom_pass", "cube_map_pass", "final_view",
                                                "buffer_swap"};
// These names also become JSON keys with "_ms" appended and are written unescaped, so they must
// stay free of quotes and backslashes. A table shorter than its count would still compile, leaving
// null pointers at the end.
const char* const StartupStepNames[StartupStepCount] = {"music", "context", "models", "room",
                                                        "shaders"};

// Callers cast an enumeration value to an index; one outside the table gives "?" instead of a read
// past its end.
const char* NameAt(const char* const* Names, int Count, int Index) {
  return Index >= 0 && Index < Count ? Names[Index] : "?";
}

}  // namespace

const char* StageName(TFrameStage Stage) {
  return NameAt(StageNames, FrameStageCount, static_cast<int>(Stage));
}

const char* StageKey(TFrameStage Stage) {
  return NameAt(StageKeys, FrameStageCount, static_cast<int>(Stage));
}

const char* StartupStepName(TStartupStep Step) {
  return NameAt(StartupStepNames, StartupStepCount, static_cast<int>(Step));
}

// ---------------------------------------------------------------------------------------
// Output

namespace {

std::string Fixed(double Value, int Decimals = 3) {
  char Text[48];
  std::snprintf(Text, sizeof Text, "%.*f", Decimals, Value);
  return Text;
}

std::string Ms(double Value) { return Fixed(Value); }

// A figure that may be missing (-1): "n/a" in the table, null in JSON.
std::string MsOrNa(double Value) { return Value < 0 ? "n/a" : Fixed(Value, 1) + " ms"; }
// Null keeps a missing figure distinct from a measured zero: -1 gives null, 0 gives 0.000.
std::string JsonMs(double Value) { return Value < 0 ? "null" : Fixed(Value); }

// Returns the text with its surrounding quotes, so callers add none.
std::string JsonText(const std::string& Text) {
  std::string Out = "\"";
  for (const char C : Text) {
    if (C == '"' || C == '\\') {
      Out += '\\';
      Out += C;
    } else if (static_cast<unsigned char>(C) < 0x20) {
      char Escape[8];
      std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
      Out += Escape;
    } else {
      Out += C;
    }
  }
  return Out + "\"";
}

// ", CPU 12.3 ms" after a wall-clock figure, nothing when unknown.
std::string CpuNote(double Value) { return Value < 0 ? "" : ", CPU " + Fixed(Value, 1) + " ms"; }

std::string Verdict(bool Met) { return Met ? "met" : "NOT MET"; }

std::string StatsLine(const char* Name, const TFrameStats& S) {
  char Line[160];
  std::snprintf(Line, sizeof Line, "  %-15s median %8.3f ms   p95 %8.3f ms   max %8.3f ms", Name,
                S.MedianMs, S.Percentile95Ms, S.MaxMs);
  return Line;
}

std::string StatsJson(const TFrameStats& S) {
  return "{\"median_ms\": " + Ms(S.MedianMs) + ", \"p95_ms\": " + Ms(S.Percentile95Ms) +
         ", \"max_ms\": " + Ms(S.MaxMs) + "}";
}

// The pointer refers into the given list, so it holds only while that list is left unchanged. Null
// means the run has no sample for that frame.
const TMemorySample* SampleAt(const std::vector<TMemorySample>& Memory, int Frame) {
  for (const TMemorySample& Sample : Memory)
    if (Sample.Frame == Frame) return &Sample;
  return nullptr;
}

}  // namespace

void PrintFrameStats(std::ostream& Out, const TFrameStats& Stats) {
  Out << "frames " << Stats.Frames << "  median " << Ms(Stats.MedianMs) << " ms  p95 "
      << Ms(Stats.Percentile95Ms) << " ms  max " << Ms(Stats.MaxMs) << " ms\n";
}

void WriteFrameStatsJson(const std::string& FileName, const TFrameStats& Stats,
                         const std::vector<double>& TimesMs) {
  std::ostringstream Out;
  Out << "{\"frames\": " << Stats.Frames << ", \"median_ms\": " << Ms(Stats.MedianMs)
      << ", \"p95_ms\": " << Ms(Stats.Percentile95Ms) << ", \"max_ms\": " << Ms(Stats.MaxMs)
      << ", \"frame_times_ms\": [";
  // The separator goes before each element but the first, so an empty list gives a valid [].
  for (size_t I = 0; I < TimesMs.size(); ++I) Out << (I ? ", " : "") << Ms(TimesMs[I]);
  Out << "]}\n";
  WriteOutputFile(FileName, Out.str());
}

void PrintBenchmarkReport(std::ostream& Out, const TBenchmarkReport& R) {
  PrintFrameStats(Out, R.Frame);
  Out << "benchmark: " << R.Frame.Frames << " frames back to back at " << R.Width << " x "
      << R.Height << (R.Renderer.empty() ? "" : " on " + R.Renderer) << "\n";

  const double FrameGoal = FrameGoalMs(R.Width, R.Height);
  // Comparing doubles for equality works here because the goal is one of two constants returned
  // unchanged; the two must stay different for the label to be right.
  const bool FullHd = FrameGoal == TBenchmarkGoals::FrameMedianMsFullHd;
  // The frame count is tested as well because a run without frames has a median of 0, which would
  // otherwise pass.
  Out << StatsLine("frame", R.Frame) << "   goal: median <= " << Fixed(FrameGoal, 0) << " ms at "
      << (FullHd ? "1920 x 1080" : "1280 x 720") << "  "
      << Verdict(R.Frame.Frames > 0 && R.Frame.MedianMs <= FrameGoal) << "\n";
  for (int S = 0; S < FrameStageCount; ++S)
    Out << StatsLine(StageName(static_cast<TFrameStage>(S)), R.Stages[static_cast<size_t>(S)])
        << "\n";
  Out << StatsLine("frame CPU time", R.FrameCpu) << "   (all threads)\n";

  const TStartupTimes& T = R.Startup;
  // The missing case is tested before the goal: -1 is below the limit and would read as met.
  Out << "start-up: first frame presented " << MsOrNa(T.FirstFrameMs)
      << " after process start   goal: <= " << Fixed(TBenchmarkGoals::StartupMs, 0)
      << " ms on a warm run  "
      << (T.FirstFrameMs < 0 ? "unknown" : Verdict(T.FirstFrameMs <= TBenchmarkGoals::StartupMs))
      << "\n";
  Out << "  before start-up " << MsOrNa(T.BeforeFormMs) << CpuNote(T.BeforeFormCpuMs)
      << " (libraries, display; 10 ms steps)\n";
  for (int S = 0; S < StartupStepCount; ++S)
    Out << "  " << StartupStepName(static_cast<TStartupStep>(S)) << " "
        << MsOrNa(T.StepMs[static_cast<size_t>(S)]) << CpuNote(T.StepCpuMs[static_cast<size_t>(S)])
        << "\n";
  Out << "  window and first frame " << MsOrNa(T.ToFirstFrameMs) << CpuNote(T.ToFirstFrameCpuMs)
      << "\n";
  Out << "  CPU time to the first frame " << MsOrNa(T.FirstFrameCpuMs) << " (all threads)\n";

  // Null when the run ended before the goal frame; the growth figure further down then has no base
  // and is left out.
  const TMemorySample* AtGoalFrame = SampleAt(R.Memory, TBenchmarkGoals::ResidentFrame);
  Out << "memory: resident ";
  if (AtGoalFrame) {
    // 131,072 kB is 128.0 MB, which just meets the goal. A negative reading counts as not met.
    const double Mb = AtGoalFrame->ResidentKb / 1024.0;
    Out << Fixed(Mb, 1) << " MB after frame " << TBenchmarkGoals::ResidentFrame << "   goal: <= "
        << Fixed(TBenchmarkGoals::ResidentMb, 0) << " MB  "
        << Verdict(AtGoalFrame->ResidentKb >= 0 && Mb <= TBenchmarkGoals::ResidentMb) << "\n";
  } else {
    Out << "after frame " << TBenchmarkGoals::ResidentFrame << " not reached (run at least "
        << TBenchmarkGoals::ResidentFrame << " frames)\n";
  }
  if (!R.Memory.empty()) {
    // Taking the last element as the latest reading relies on the samples being in frame order.
    const TMemorySample& Last = R.Memory.back();
    Out << "  " << Fixed(Last.ResidentKb / 1024.0, 1) << " MB after frame " << Last.Frame;
    // When the run stops at the goal frame, both samples are the same one and there is no growth
    // to report.
    if (AtGoalFrame && Last.Frame > AtGoalFrame->Frame) {
      // From 120,000 kB to 120,500 kB prints +500 and is met, being within 1,024. A negative
      // number brings its own sign, and shrinking memory also counts as met.
      const long Growth = Last.ResidentKb - AtGoalFrame->ResidentKb;
      Out << ", growth since frame " << AtGoalFrame->Frame << ": " << (Growth >= 0 ? "+" : "")
          << Growth << " kB   goal: none up to frame 20000 (within "
          << TBenchmarkGoals::GrowthToleranceKb << " kB)  "
          << Verdict(Growth <= TBenchmarkGoals::GrowthToleranceKb);
    }
    Out << "\n";
  }
}

void WriteBenchmarkJson(const std::string& FileName, const TBenchmarkReport& R) {
  std::ostringstream Out;
  const TFrameStats& F = R.Frame;
  Out << "{\"frames\": " << F.Frames << ", \"median_ms\": " << Ms(F.MedianMs)
      << ", \"p95_ms\": " << Ms(F.Percentile95Ms) << ", \"max_ms\": " << Ms(F.MaxMs) << ",\n"
      << " \"width\": " << R.Width << ", \"height\": " << R.Height
      << ", \"renderer\": " << JsonText(R.Renderer) << ",\n"
      << " \"goal_median_ms\": " << Fixed(FrameGoalMs(R.Width, R.Height), 0) << ",\n"
      << " \"stages\": {";
  for (int S = 0; S < FrameStageCount; ++S)
    Out << (S ? ", " : "") << "\"" << StageKey(static_cast<TFrameStage>(S))
        << "\": " << StatsJson(R.Stages[static_cast<size_t>(S)]);
  Out << "},\n \"frame_cpu\": " << StatsJson(R.FrameCpu) << ",\n";

  const TStartupTimes& T = R.Startup;
  Out << " \"startup\": {\"first_frame_ms\": " << JsonMs(T.FirstFrameMs)
      << ", \"goal_ms\": " << Fixed(TBenchmarkGoals::StartupMs, 0)
      << ", \"before_startup_ms\": " << JsonMs(T.BeforeFormMs);
  for (int S = 0; S < StartupStepCount; ++S)
    Out << ", \"" << StartupStepName(static_cast<TStartupStep>(S))
        << "_ms\": " << JsonMs(T.StepMs[static_cast<size_t>(S)]);
  // The "cpu" object opened here repeats the key names of the wall-clock figures; the nesting
  // keeps them from clashing.
  Out << ", \"window_and_first_frame_ms\": " << JsonMs(T.ToFirstFrameMs)
      << ", \"cpu\": {\"first_frame_ms\": " << JsonMs(T.FirstFrameCpuMs)
      << ", \"before_startup_ms\": " << JsonMs(T.BeforeFormCpuMs);
  for (int S = 0; S < StartupStepCount; ++S)
    Out << ", \"" << StartupStepName(static_cast<TStartupStep>(S))
        << "_ms\": " << JsonMs(T.StepCpuMs[static_cast<size_t>(S)]);
  // The two braces close "cpu" and then "startup".
  Out << ", \"window_and_first_frame_ms\": " << JsonMs(T.ToFirstFrameCpuMs) << "}},\n";

  Out << " \"memory\": {\"goal_resident_mb\": " << Fixed(TBenchmarkGoals::ResidentMb, 0)
      << ", \"goal_frame\": " << TBenchmarkGoals::ResidentFrame << ", \"resident_kb\": [";
  // Each sample is a pair of frame number and kB, for example [1000, 120000].
  for (size_t I = 0; I < R.Memory.size(); ++I)
    Out << (I ? ", " : "") << "[" << R.Memory[I].Frame << ", " << R.Memory[I].ResidentKb << "]";
  Out << "]},\n \"frame_times_ms\": [";
  for (size_t I = 0; I < R.FrameTimesMs.size(); ++I)
    Out << (I ? ", " : "") << Ms(R.FrameTimesMs[I]);
  Out << "]}\n";
  // Nothing reaches the file before this call, and a failure it throws passes on to the caller.
  WriteOutputFile(FileName, Out.str());
}
