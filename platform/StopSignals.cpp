#include "platform/StopSignals.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t NotedSignal = 0;
volatile std::sig_atomic_t EndAtOnce = 0;

// Only async-signal-safe calls here: a fixed line and _exit.
void NoteStop(int Signal) {
  if (NotedSignal == 0) NotedSignal = Signal;
  if (!EndAtOnce) return;
  const char* Line = Signal == SIGINT    ? "orrery: stopped by SIGINT\n"
                     : Signal == SIGTERM ? "orrery: stopped by SIGTERM\n"
                                         : "orrery: stopped by SIGHUP\n";
  size_t Length = 0;
  while (Line[Length]) ++Length;
  if (::write(STDERR_FILENO, Line, Length) < 0) {
  }
  _exit(StopStatus(Signal));
}

}  // namespace

void InstallStopSignals() {
  // SDL would put handlers of its own on SIGINT and SIGTERM that turn them into a quit event,
  // which a run cannot tell from a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction Action = {};
  sigemptyset(&Action.sa_mask);
  // Restarted: a library's read or poll goes on; the run looks at the note itself.
  Action.sa_flags = SA_RESTART;
  Action.sa_handler = NoteStop;
  for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(Signal, &Action, nullptr);
  Action.sa_handler = SIG_IGN;
  for (int Signal : {SIGPIPE, SIGXFSZ}) sigaction(Signal, &Action, nullptr);
}

int StopSignal() { return NotedSignal; }

void ClearStopSignal() { NotedSignal = 0; }

void SetStopEndsAtOnce(bool AtOnce) {
  EndAtOnce = AtOnce ? 1 : 0;
  // A signal that came just before the wait began ends it before it starts.
  if (AtOnce && NotedSignal != 0) NoteStop(NotedSignal);
}

std::string SignalName(int Signal) {
  switch (Signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(Signal);
  }
}
