// The progress of a run that saves pictures (--screenshot with --frames or
// --screenshot-frames), which draws its frames back to back and may take minutes: the
// recording's bar on a terminal, redrawn in place (frames done, frames a second, time left).
// The program shows it only on a terminal; in a log the pictures speak for themselves.
#pragma once

#include <chrono>
#include <cstdio>

#include "app/RecordProgress.h"
#include "app/Unit1.h"

class TPictureProgress : public TFrameObserver {
 public:
  // Out is a terminal; Frames the run's last frame.
  TPictureProgress(std::FILE* Out, int Frames) : Bar_(Out, true, Frames) {}
  void FrameStarting() override;
  void FrameEnded(int Frame) override;
  // Ends the bar's line, so that what follows starts on a line of its own.
  void End() { Bar_.End(); }

 private:
  TRecordProgress Bar_;
  std::chrono::steady_clock::time_point Start_;
  bool Started_ = false;
};
