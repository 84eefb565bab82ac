// Measurement for --benchmark: the time of every Timer1Timer call and of each of its stages,
// the start-up split by step and resident memory along the run, collected into the report
// of app/BenchmarkReport.h.
//
// Stage times are bounded by glFinish: the driver queues GL work and runs it later, so
// without a finish the work of one stage would be counted in whichever stage happens to
// wait for it. On a software rasteriser the passes already wait for their own pixels (every
// copy into a texture reads the back buffer), so the finishes cost little.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/BenchmarkReport.h"
#include "app/Unit1.h"
#include "platform/MonotonicClock.h"

// Collects the figures of a run. Made just before FormCreate and handed to the form as its
// observer.
class TFrameTimer : public TFrameObserver {
 public:
  // ExpectedFrames: the run's length. The timer's own storage for that many frames is taken
  // and touched at once, so that it does not show as growth in the memory figures.
  explicit TFrameTimer(int ExpectedFrames = 0);

  void StartupStepEnded(TStartupStep Step) override;
  void DrawingAreaSet(int Width, int Height) override;
  void FrameStarting() override;
  void StageEnded(TFrameStage Stage) override;
  void FrameEnded(int Frame) override;

  const std::vector<double>& TimesMs() const { return TimesMs_; }
  const std::vector<double>& StageTimesMs(TFrameStage Stage) const {
    return StageTimesMs_[static_cast<size_t>(Stage)];
  }
  TBenchmarkReport Report() const;

 private:
  // Waits for the GL work queued so far, where a context is current.
  void FinishGL() const;

  TInstant Created_;
  double CreatedSinceProcessStartMs_ = -1;
  TInstant LastStartupMark_;
  double LastStartupCpuMs_ = 0;
  TStartupTimes Startup_;
  TInstant FrameStart_, LastStageMark_;
  double FrameCpuStartMs_ = 0;
  std::vector<double> TimesMs_, CpuTimesMs_;
  std::array<std::vector<double>, FrameStageCount> StageTimesMs_;
  std::vector<TMemorySample> Memory_;
  TMemorySample LastSample_{0, -1};  // after the latest frame, while the scene still exists
  int AreaWidth_ = 0, AreaHeight_ = 0;  // the drawing area as the form last told it
  int Width_ = 0, Height_ = 0;          // and as the first frame was drawn
  std::string Renderer_;
  bool ContextReady_ = false;
};
