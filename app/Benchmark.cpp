#include "app/Benchmark.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"

TFrameStats ComputeFrameStats(std::vector<double> Times) {
  TFrameStats Stats;
  Stats.Frames = Times.size();
  if (Times.empty()) return Stats;
  std::sort(Times.begin(), Times.end());
  const size_t N = Times.size();
  Stats.MedianMs = N % 2 ? Times[N / 2] : (Times[N / 2 - 1] + Times[N / 2]) / 2;
  const size_t Rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(N)));
  Stats.Percentile95Ms = Times[std::min(N, std::max<size_t>(Rank, 1)) - 1];
  Stats.MaxMs = Times.back();
  return Stats;
}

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
const char* const StartupStepNames[StartupStepCount] = {"music", "context", "models", "room",
                                                        "shaders"};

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

long ResidentKilobytes() {
  std::FILE* File = std::fopen("/proc/self/statm", "r");
  if (!File) return -1;
  long Size = 0, Resident = 0;
  const bool Read = std::fscanf(File, "%ld %ld", &Size, &Resident) == 2;
  std::fclose(File);
  return Read ? Resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

double ProcessCpuMilliseconds() {
  timespec Now{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now) != 0) return 0;
  return static_cast<double>(Now.tv_sec) * 1000.0 + Now.tv_nsec / 1.0e6;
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
  timespec Now{};
  if (TicksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &Now) != 0) return -1;
  const double NowMs = static_cast<double>(Now.tv_sec) * 1000.0 + Now.tv_nsec / 1.0e6;
  return NowMs - static_cast<double>(StartTicks) * 1000.0 / static_cast<double>(TicksPerSecond);
}

// ---------------------------------------------------------------------------------------
// Collecting

TFrameTimer::TFrameTimer(int ExpectedFrames)
    : Created_(TClock::now()),
      CreatedSinceProcessStartMs_(MillisecondsSinceProcessStart()),
      LastStartupMark_(Created_),
      LastStartupCpuMs_(ProcessCpuMilliseconds()) {
  Startup_.BeforeFormMs = CreatedSinceProcessStartMs_;
  Startup_.BeforeFormCpuMs = LastStartupCpuMs_;
  // Filled once and emptied: the pages stay resident and the capacity stays.
  const size_t Frames = static_cast<size_t>(std::max(ExpectedFrames, 0));
  auto Prepare = [Frames](std::vector<double>& Times) {
    Times.assign(Frames, 0.0);
    Times.clear();
  };
  Prepare(TimesMs_);
  Prepare(CpuTimesMs_);
  for (auto& Times : StageTimesMs_) Prepare(Times);
}

double TFrameTimer::Ms(TClock::duration Elapsed) {
  return std::chrono::duration<double, std::milli>(Elapsed).count();
}

void TFrameTimer::FinishGL() const {
  if (ContextReady_) GL.glFinish();
}

void TFrameTimer::StartupStepEnded(TStartupStep Step) {
  // The context exists from the end of its step on; later steps' GL work is waited for.
  if (Step == TStartupStep::Context) ContextReady_ = GL.glFinish != nullptr;
  FinishGL();
  const TClock::time_point Now = TClock::now();
  const double Cpu = ProcessCpuMilliseconds();
  Startup_.StepMs[static_cast<size_t>(Step)] = Ms(Now - LastStartupMark_);
  Startup_.StepCpuMs[static_cast<size_t>(Step)] = Cpu - LastStartupCpuMs_;
  LastStartupMark_ = Now;
  LastStartupCpuMs_ = Cpu;
}

void TFrameTimer::FrameStarting() {
  FrameStart_ = LastStageMark_ = TClock::now();
  FrameCpuStartMs_ = ProcessCpuMilliseconds();
}

void TFrameTimer::StageEnded(TFrameStage Stage) {
  FinishGL();
  const TClock::time_point Now = TClock::now();
  StageTimesMs_[static_cast<size_t>(Stage)].push_back(Ms(Now - LastStageMark_));
  LastStageMark_ = Now;
}

void TFrameTimer::FrameEnded() {
  // The swap hands the picture to the window system; what it leaves queued is its own.
  FinishGL();
  const TClock::time_point Now = TClock::now();
  StageTimesMs_[static_cast<size_t>(TFrameStage::BufferSwap)].push_back(Ms(Now - LastStageMark_));
  TimesMs_.push_back(Ms(Now - FrameStart_));
  CpuTimesMs_.push_back(ProcessCpuMilliseconds() - FrameCpuStartMs_);
  const int Frame = static_cast<int>(TimesMs_.size());

  if (Frame == 1) {
    Startup_.ToFirstFrameMs = Ms(Now - LastStartupMark_);
    const double Cpu = ProcessCpuMilliseconds();
    Startup_.ToFirstFrameCpuMs = Cpu - LastStartupCpuMs_;
    Startup_.FirstFrameCpuMs = Cpu;
    if (CreatedSinceProcessStartMs_ >= 0)
      Startup_.FirstFrameMs = CreatedSinceProcessStartMs_ + Ms(Now - Created_);
    if (ContextReady_) {
      // The final view's viewport is the client area.
      GLint Viewport[4] = {};
      GL.glGetIntegerv(GL_VIEWPORT, Viewport);
      Width_ = Viewport[2];
      Height_ = Viewport[3];
      const GLubyte* Renderer = GL.glGetString(GL_RENDERER);
      if (Renderer) Renderer_ = reinterpret_cast<const char*>(Renderer);
    }
  }
  // Read after every frame, outside the timed span: the report is made after the window and
  // its context are gone, too late for the last frame's figure.
  LastSample_ = {Frame, ResidentKilobytes()};
  if (Frame % TBenchmarkGoals::ResidentFrame == 0) Memory_.push_back(LastSample_);
}

TBenchmarkReport TFrameTimer::Report() const {
  TBenchmarkReport Report;
  Report.Width = Width_;
  Report.Height = Height_;
  Report.Renderer = Renderer_;
  Report.Frame = ComputeFrameStats(TimesMs_);
  Report.FrameCpu = ComputeFrameStats(CpuTimesMs_);
  for (size_t S = 0; S < StageTimesMs_.size(); ++S)
    Report.Stages[S] = ComputeFrameStats(StageTimesMs_[S]);
  Report.Startup = Startup_;
  Report.Memory = Memory_;
  if (LastSample_.Frame > 0 && (Memory_.empty() || Memory_.back().Frame != LastSample_.Frame))
    Report.Memory.push_back(LastSample_);
  Report.FrameTimesMs = TimesMs_;
  return Report;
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
std::string JsonMs(double Value) { return Value < 0 ? "null" : Fixed(Value); }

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
  std::ofstream Out(FileName, std::ios::trunc);
  Out << "{\"frames\": " << Stats.Frames << ", \"median_ms\": " << Ms(Stats.MedianMs)
      << ", \"p95_ms\": " << Ms(Stats.Percentile95Ms) << ", \"max_ms\": " << Ms(Stats.MaxMs)
      << ", \"frame_times_ms\": [";
  for (size_t I = 0; I < TimesMs.size(); ++I) Out << (I ? ", " : "") << Ms(TimesMs[I]);
  Out << "]}\n";
  Out.flush();
  if (!Out) throw EOrreryError("Cannot write \"" + FileName + "\"");
}

void PrintBenchmarkReport(std::ostream& Out, const TBenchmarkReport& R) {
  PrintFrameStats(Out, R.Frame);
  Out << "benchmark: " << R.Frame.Frames << " frames back to back at " << R.Width << " x "
      << R.Height << (R.Renderer.empty() ? "" : " on " + R.Renderer) << "\n";

  const double FrameGoal = FrameGoalMs(R.Width, R.Height);
  const bool FullHd = FrameGoal == TBenchmarkGoals::FrameMedianMsFullHd;
  Out << StatsLine("frame", R.Frame) << "   goal: median <= " << Fixed(FrameGoal, 0) << " ms at "
      << (FullHd ? "1920 x 1080" : "1280 x 720") << "  "
      << Verdict(R.Frame.Frames > 0 && R.Frame.MedianMs <= FrameGoal) << "\n";
  for (int S = 0; S < FrameStageCount; ++S)
    Out << StatsLine(StageName(static_cast<TFrameStage>(S)), R.Stages[static_cast<size_t>(S)])
        << "\n";
  Out << StatsLine("frame CPU time", R.FrameCpu) << "   (all threads)\n";

  const TStartupTimes& T = R.Startup;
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

  const TMemorySample* AtGoalFrame = SampleAt(R.Memory, TBenchmarkGoals::ResidentFrame);
  Out << "memory: resident ";
  if (AtGoalFrame) {
    const double Mb = AtGoalFrame->ResidentKb / 1024.0;
    Out << Fixed(Mb, 1) << " MB after frame " << TBenchmarkGoals::ResidentFrame << "   goal: <= "
        << Fixed(TBenchmarkGoals::ResidentMb, 0) << " MB  "
        << Verdict(AtGoalFrame->ResidentKb >= 0 && Mb <= TBenchmarkGoals::ResidentMb) << "\n";
  } else {
    Out << "after frame " << TBenchmarkGoals::ResidentFrame << " not reached (run at least "
        << TBenchmarkGoals::ResidentFrame << " frames)\n";
  }
  if (!R.Memory.empty()) {
    const TMemorySample& Last = R.Memory.back();
    Out << "  " << Fixed(Last.ResidentKb / 1024.0, 1) << " MB after frame " << Last.Frame;
    if (AtGoalFrame && Last.Frame > AtGoalFrame->Frame) {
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
  std::ofstream Out(FileName, std::ios::trunc);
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
  Out << ", \"window_and_first_frame_ms\": " << JsonMs(T.ToFirstFrameMs)
      << ", \"cpu\": {\"first_frame_ms\": " << JsonMs(T.FirstFrameCpuMs)
      << ", \"before_startup_ms\": " << JsonMs(T.BeforeFormCpuMs);
  for (int S = 0; S < StartupStepCount; ++S)
    Out << ", \"" << StartupStepName(static_cast<TStartupStep>(S))
        << "_ms\": " << JsonMs(T.StepCpuMs[static_cast<size_t>(S)]);
  Out << ", \"window_and_first_frame_ms\": " << JsonMs(T.ToFirstFrameCpuMs) << "}},\n";

  Out << " \"memory\": {\"goal_resident_mb\": " << Fixed(TBenchmarkGoals::ResidentMb, 0)
      << ", \"goal_frame\": " << TBenchmarkGoals::ResidentFrame << ", \"resident_kb\": [";
  for (size_t I = 0; I < R.Memory.size(); ++I)
    Out << (I ? ", " : "") << "[" << R.Memory[I].Frame << ", " << R.Memory[I].ResidentKb << "]";
  Out << "]},\n \"frame_times_ms\": [";
  for (size_t I = 0; I < R.FrameTimesMs.size(); ++I)
    Out << (I ? ", " : "") << Ms(R.FrameTimesMs[I]);
  Out << "]}\n";
  Out.flush();
  if (!Out) throw EOrreryError("Cannot write \"" + FileName + "\"");
}
