#include "app/Benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Errors.h"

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

void TFrameTimer::FrameStarting() { Start_ = std::chrono::steady_clock::now(); }

void TFrameTimer::FrameEnded() {
  const auto Elapsed = std::chrono::steady_clock::now() - Start_;
  TimesMs_.push_back(std::chrono::duration<double, std::milli>(Elapsed).count());
}

namespace {
std::string Ms(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.3f", Value);
  return Text;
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
