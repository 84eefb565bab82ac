// Frame-time measurement for --benchmark: the wall-clock time of every Timer1Timer call and
// the figures printed from them.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/Unit1.h"

struct TFrameStats {
  size_t Frames = 0;
  double MedianMs = 0;
  double Percentile95Ms = 0;  // nearest rank: the smallest time at or above 95 % of frames
  double MaxMs = 0;
};

// Median (the mean of the two middle values for an even count), 95th percentile and maximum.
TFrameStats ComputeFrameStats(std::vector<double> TimesMs);

// Times each frame from FrameStarting to FrameEnded (the whole Timer1Timer, buffer swap
// included).
class TFrameTimer : public TFrameObserver {
 public:
  void FrameStarting() override;
  void FrameEnded() override;
  const std::vector<double>& TimesMs() const { return TimesMs_; }

 private:
  std::chrono::steady_clock::time_point Start_;
  std::vector<double> TimesMs_;
};

// "frames 100  median 12.345 ms  p95 15.000 ms  max 20.000 ms".
void PrintFrameStats(std::ostream& Out, const TFrameStats& Stats);
// {"frames": 100, "median_ms": 12.345, "p95_ms": 15.0, "max_ms": 20.0, "frame_times_ms": [...]}
// Throws EOrreryError naming the file when it cannot be written.
void WriteFrameStatsJson(const std::string& FileName, const TFrameStats& Stats,
                         const std::vector<double>& TimesMs);
