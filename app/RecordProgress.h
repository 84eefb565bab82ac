// The progress of a long recording on standard error: on a terminal a bar that is redrawn in
// place (frames done, frames a second, time left), otherwise a plain line for the first frame
// (the recording has begun) and one every few seconds after it, so logs stay short; the
// figures on standard output say when it is done. Once the stream's reader has gone (EPIPE),
// nothing more is printed.
#pragma once

#include <cstdio>
#include <string>

struct TProgressState {
  int Done = 0;           // frames recorded
  int Total = 0;          // frames to record
  double ElapsedSeconds = 0;
};

// "[#####-----]  120/6000 frames  31.2 fps  3:08 left" (Width characters of bar).
std::string ProgressBar(const TProgressState& State, int Width = 30);
// "orrery: recording frame 120 of 6000, 31.2 frames a second, 3:08 left"
std::string ProgressLine(const TProgressState& State);
// "3:08", "1:02:03": whole seconds, rounded up.
std::string Duration(double Seconds);

class TRecordProgress {
 public:
  // Terminal: whether Out is a terminal (the bar) or not (the lines).
  TRecordProgress(std::FILE* Out, bool Terminal, int Total, double LineEverySeconds = 10);
  // Frame Done has been recorded, ElapsedSeconds after the first frame started.
  void Update(int Done, double ElapsedSeconds);
  // Ends the bar's line (a terminal) so that what follows starts on a line of its own.
  void End();

 private:
  void Flush();
  std::FILE* Out_;
  bool Terminal_;
  int Total_;
  double LineEvery_;
  double LastShown_ = -1e9;
  bool BarShown_ = false;
  bool ReaderGone_ = false;  // a write failed with EPIPE: nothing more is printed
};
