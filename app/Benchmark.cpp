#include "app/Benchmark.h"

#include <algorithm>

#include "platform/GLInfo.h"
#include "platform/ProcessProbes.h"

TFrameTimer::TFrameTimer(int ExpectedFrames)
    : Created_(MonotonicNow()),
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

void TFrameTimer::FinishGL() const {
  if (ContextReady_) FinishGLWork();
}

void TFrameTimer::StartupStepEnded(TStartupStep Step) {
  // The context exists from the end of its step on; later steps' GL work is waited for.
  if (Step == TStartupStep::Context) ContextReady_ = CanFinishGLWork();
  FinishGL();
  const TInstant Now = MonotonicNow();
  const double Cpu = ProcessCpuMilliseconds();
  Startup_.StepMs[static_cast<size_t>(Step)] = MsBetween(LastStartupMark_, Now);
  Startup_.StepCpuMs[static_cast<size_t>(Step)] = Cpu - LastStartupCpuMs_;
  LastStartupMark_ = Now;
  LastStartupCpuMs_ = Cpu;
}

void TFrameTimer::DrawingAreaSet(int Width, int Height) {
  AreaWidth_ = Width;
  AreaHeight_ = Height;
}

void TFrameTimer::FrameStarting() {
  FrameStart_ = LastStageMark_ = MonotonicNow();
  FrameCpuStartMs_ = ProcessCpuMilliseconds();
}

void TFrameTimer::StageEnded(TFrameStage Stage) {
  FinishGL();
  const TInstant Now = MonotonicNow();
  StageTimesMs_[static_cast<size_t>(Stage)].push_back(MsBetween(LastStageMark_, Now));
  LastStageMark_ = Now;
}

void TFrameTimer::FrameEnded(int Frame) {
  // The swap hands the picture to the window system; what it leaves queued is its own.
  FinishGL();
  const TInstant Now = MonotonicNow();
  StageTimesMs_[static_cast<size_t>(TFrameStage::BufferSwap)].push_back(MsBetween(LastStageMark_, Now));
  TimesMs_.push_back(MsBetween(FrameStart_, Now));
  CpuTimesMs_.push_back(ProcessCpuMilliseconds() - FrameCpuStartMs_);

  if (Frame == 1) {
    Startup_.ToFirstFrameMs = MsBetween(LastStartupMark_, Now);
    const double Cpu = ProcessCpuMilliseconds();
    Startup_.ToFirstFrameCpuMs = Cpu - LastStartupCpuMs_;
    Startup_.FirstFrameCpuMs = Cpu;
    if (CreatedSinceProcessStartMs_ >= 0)
      Startup_.FirstFrameMs = CreatedSinceProcessStartMs_ + MsBetween(Created_, Now);
    Width_ = AreaWidth_;
    Height_ = AreaHeight_;
    if (ContextReady_) {
      const std::string Renderer = GLRendererName();
      if (!Renderer.empty()) Renderer_ = Renderer;
    }
  }
  // Read after every frame, outside the timed span: the report is made after the window and
  // its context are gone, too late for the last frame's figure.
  LastSample_ = {Frame, ResidentKilobytes()};
  if (Frame > 0 && Frame % TBenchmarkGoals::ResidentFrame == 0) Memory_.push_back(LastSample_);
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
