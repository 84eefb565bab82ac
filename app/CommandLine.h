// The command line. With no arguments the program shows the scene exactly as it always
// does; the options add what users and tests need.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TCommandLine {
  enum TAction { Run, Help, Version, Inspect, UsageError };
  TAction Action = Run;
  int Frames = 0;              // --frames N: close after N frames; 0 when not given
  // --start-frame N: the tour starts at frame N, showing what a run from frame 1 shows
  // there; 1 when not given.
  int StartFrame = 1;
  std::string Screenshot;      // --screenshot FILE (needs --frames or --screenshot-frames)
  // The final views to save, frame number (1 for the first) to PNG file: frame N for
  // --frames N --screenshot FILE, each listed frame for --screenshot-frames, FILE's frame
  // field ("%d", "%04d") holding its number.
  std::map<int, std::string> Screenshots;
  int Benchmark = 0;           // --benchmark N: N frames back to back; 0 when not given
  std::string BenchmarkJson;   // --benchmark-json FILE (needs --benchmark)
  std::vector<std::string> InspectFiles;  // --inspect FILE...
  std::string Record;          // --record FILE: the tour as a video (.mp4 or .mkv)
  // --crf N (with --record): the video's quality, 0 (lossless) to 51. At 17 the frames of
  // the tour's first 300 come back at 37 dB or more against the screenshots at 1280 x 720,
  // most of the loss the colour planes' half size.
  int Crf = 17;
  // --preset NAME (with --record): x264's speed preset, in x264's own words, as x264 defines
  // it; faster presets give larger files for the same quality. "" when not given: the
  // recording's own default, "ultrafast" with B-frames (video/VideoModule.h).
  std::string Preset;
  // --size WxH: the size of every picture the program makes (a window of that size for an
  // interactive run); 0 x 0 when not given.
  int Width = 0, Height = 0;
  // --data DIR: the folder the scene's files are read from, instead of the working directory
  // or the installed data folder (app/DataFolder.h); "" when not given.
  std::string DataFolder;
  // --verbose: FFmpeg's and x264's own messages on standard error while recording (their
  // banner, settings and statistics); without it only their errors show.
  bool Verbose = false;
  // The folder the program was started in (app/DataFolder.h): the pictures saved with a key
  // go there. "" until known.
  std::string StartFolder;
  std::string Error;           // for UsageError: what was wrong
};

// Args without the program name. Options may also be written --name=VALUE.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args);

// The usage text (ends with a newline).
std::string UsageText();
// "orrery VERSION".
std::string VersionText();
