// What a --benchmark run reports: the figures of a run (frame and stage time statistics,
// the start-up split by step, resident memory along the run), the goals they are held to,
// and the two forms they are given in: a table with each goal next to its figure, and JSON.
#pragma once

#include <array>
#include <cstddef>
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

// What a run on a two-core machine with a software rasteriser is held to.
struct TBenchmarkGoals {
  static constexpr double FrameMedianMsFullHd = 30;  // 1920 x 1080
  static constexpr double FrameMedianMsHd = 15;      // 1280 x 720
  static constexpr double StartupMs = 300;           // process start to first frame, warm run
  static constexpr double ResidentMb = 128;          // after 1,000 frames
  static constexpr int ResidentFrame = 1000;         // growth is measured from this frame on
  // Resident memory steps by a few pages as allocators and the driver fill their pools; a
  // leak of even 64 bytes a frame passes this over 19,000 frames.
  static constexpr long GrowthToleranceKb = 1024;
};

// The frame-time goal for a client area of Width x Height: the 1280 x 720 goal up to that
// many pixels, the 1920 x 1080 goal above.
double FrameGoalMs(int Width, int Height);

// Start-up time by step; every figure in milliseconds, -1 where the step did not end.
struct TStartupTimes {
  double BeforeFormMs = -1;   // process start (kernel clock, 10 ms steps) to FormCreate
  std::array<double, StartupStepCount> StepMs;  // music, context, models, room, shaders
  double ToFirstFrameMs = -1; // end of start-up to the first frame presented
  double FirstFrameMs = -1;   // process start to the first frame presented
  // The CPU time of the whole process in the same spans (all threads): on a busy machine
  // the wall-clock figures grow with the wait for a core, these stay near the work.
  double BeforeFormCpuMs = -1;
  std::array<double, StartupStepCount> StepCpuMs;
  double ToFirstFrameCpuMs = -1;
  double FirstFrameCpuMs = -1;
  TStartupTimes() {
    StepMs.fill(-1);
    StepCpuMs.fill(-1);
  }
};

// Resident memory in kB at a frame number.
struct TMemorySample {
  int Frame;
  long ResidentKb;
};

// Everything a benchmark run reports.
struct TBenchmarkReport {
  int Width = 0, Height = 0;  // the final view's viewport
  std::string Renderer;       // GL_RENDERER
  TFrameStats Frame;
  // CPU time the whole process (the rasteriser's threads included) spent per frame: on a busy
  // machine it stays near the frame's cost while the wall-clock time grows with the wait for
  // a core.
  TFrameStats FrameCpu;
  std::array<TFrameStats, FrameStageCount> Stages;
  TStartupTimes Startup;
  std::vector<TMemorySample> Memory;  // after every 1,000th frame, and after the last frame
  std::vector<double> FrameTimesMs;
};

// The frame's stage names, as printed and as JSON keys.
const char* StageName(TFrameStage Stage);
const char* StageKey(TFrameStage Stage);
const char* StartupStepName(TStartupStep Step);

// "frames 100  median 12.345 ms  p95 15.000 ms  max 20.000 ms".
void PrintFrameStats(std::ostream& Out, const TFrameStats& Stats);
// {"frames": 100, "median_ms": 12.345, "p95_ms": 15.0, "max_ms": 20.0, "frame_times_ms": [...]}
// Written whole or not at all (platform/OutputFile.h). Throws EOrreryError naming the file
// and the system's reason when it cannot be written.
void WriteFrameStatsJson(const std::string& FileName, const TFrameStats& Stats,
                         const std::vector<double>& TimesMs);

// The whole report as a table, each goal next to its figure.
void PrintBenchmarkReport(std::ostream& Out, const TBenchmarkReport& Report);
// The same figures as one JSON object; the top-level "frames", "median_ms", "p95_ms",
// "max_ms" and "frame_times_ms" are those of WriteFrameStatsJson. Written as
// WriteFrameStatsJson writes.
void WriteBenchmarkJson(const std::string& FileName, const TBenchmarkReport& Report);
