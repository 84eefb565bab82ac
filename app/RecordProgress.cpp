/*
 * Turns frame counts and elapsed seconds into a bar or a log line. Update decides whether enough
 * time has passed since the last output, formats a snapshot of the state and writes it through
 * Flush. Flush also watches for a reader that has gone, which silences Update and End from then
 * on.
 */
#include "app/RecordProgress.h"

#include <cerrno>
#include <cmath>

namespace {

double FramesPerSecond(const TProgressState& State) {
  return State.ElapsedSeconds > 0 ? State.Done / State.ElapsedSeconds : 0;
}

std::string TimeLeft(const TProgressState& State) {
  const double Rate = FramesPerSecond(State);
  // No frame done or no time passed gives rate 0, and dividing by it would be meaningless.
  if (Rate <= 0) return "?";
  return Duration((State.Total - State.Done) / Rate);
}

}  // namespace

std::string Duration(double Seconds) {
  // Negative input counts as 0. 187.2 becomes 188 and prints as 3:08; 3723 prints as 1:02:03.
  const long Whole = static_cast<long>(std::ceil(Seconds > 0 ? Seconds : 0));
  char Text[32];
  if (Whole >= 3600)
    std::snprintf(Text, sizeof Text, "%ld:%02ld:%02ld", Whole / 3600, Whole / 60 % 60, Whole % 60);
  else
    std::snprintf(Text, sizeof Text, "%ld:%02ld", Whole / 60, Whole % 60);
  return Text;
}

std::string ProgressBar(const TProgressState& State, int Width) {
  // The product is taken in 64 bits, so long runs cannot overflow it. Width 30 at 3000 of 6000
  // gives 15. Done must not exceed Total, or the dash count turns negative.
  const int Filled = State.Total > 0 ? static_cast<int>(int64_t(Width) * State.Done / State.Total) : 0;
  std::string Bar = "[" + std::string(Filled, '#') + std::string(Width - Filled, '-') + "]";
  char Text[128];
  std::snprintf(Text, sizeof Text, "  %d/%d frames  %.1f fps  %s left", State.Done, State.Total,
                FramesPerSecond(State), TimeLeft(State).c_str());
  return Bar + Text;
}

std::string ProgressLine(const TProgressState& State) {
  char Text[160];
  std::snprintf(Text, sizeof Text, "orrery: recording frame %d of %d, %.1f frames a second, %s left",
                State.Done, State.Total, FramesPerSecond(State), TimeLeft(State).c_str());
  return Text;
}

TRecordProgress::TRecordProgress(std::FILE* Out, bool Terminal, int Total, double LineEverySeconds)
    : Out_(Out), Terminal_(Terminal), Total_(Total), LineEvery_(LineEverySeconds) {}

void TRecordProgress::Flush() {
  // A reader that has gone (a closed pipe: `orrery --record ... 2>&1 | head`) sees nothing
  // more; the recording goes on, silently.
  // (An unbuffered stream, standard error, has failed in fprintf already.)
  const bool Failed = std::fflush(Out_) != 0 || std::ferror(Out_);
  // Other write errors are dropped and later output is tried again; clearing the flag keeps an old
  // error from counting as a new one.
  if (Failed && errno == EPIPE) ReaderGone_ = true;
  std::clearerr(Out_);
}

void TRecordProgress::Update(int Done, double ElapsedSeconds) {
  if (ReaderGone_) return;
  const TProgressState State{Done, Total_, ElapsedSeconds};
  // The last frame skips the time limit, so the bar ends full.
  const bool Last = Done >= Total_;
  if (Terminal_) {
    // A few redraws a second are enough to watch; more only cost the terminal time.
    if (!Last && ElapsedSeconds - LastShown_ < 0.2) return;
    // Returns to the line's start and erases what a longer earlier text would leave behind.
    std::fprintf(Out_, "\r%s\033[K", ProgressBar(State).c_str());
    BarShown_ = true;
  } else {
    // With the default 10 seconds, a line at 0.5 s is followed by the next at 10.5 s or later.
    if (Done != 1 && ElapsedSeconds - LastShown_ < LineEvery_) return;
    std::fprintf(Out_, "%s\n", ProgressLine(State).c_str());
  }
  LastShown_ = ElapsedSeconds;
  Flush();
}

void TRecordProgress::End() {
  if (ReaderGone_) return;
  if (Terminal_ && BarShown_) std::fprintf(Out_, "\n");
  BarShown_ = false;
  Flush();
}
