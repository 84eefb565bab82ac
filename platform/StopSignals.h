// The signals that ask the program to stop, and the two whose default would kill it in the
// middle of a write. Installed on the program's first line, before any library can print or
// write, so that every moment of a run answers them the same way:
//
//   - SIGINT, SIGTERM and SIGHUP are noted (StopSignal()); the run looks at the note between
//     frames, after start-up and before a message box, finishes what it may keep (a
//     recording keeps its frames) and ends with status 128 + the signal;
//   - while a modal box waits (nothing is being written then), one of them ends the process
//     at once with a line on standard error and the same status;
//   - SIGPIPE and SIGXFSZ are ignored: a reader that went away fails its write with EPIPE, a
//     file past the process's size limit (ulimit -f) fails its write with EFBIG, and each
//     caller reports that as the failed write it is.
#pragma once

#include <string>

void InstallStopSignals();

// The signal that asked the program to stop (the first one), 0 while none has.
int StopSignal();
// Forgets the note (tests only).
void ClearStopSignal();

// While true, a stop signal ends the process at once: for waits the program cannot leave by
// itself, such as a message box.
void SetStopEndsAtOnce(bool AtOnce);

// "SIGINT", "SIGTERM", "SIGHUP"; "signal N" for others.
std::string SignalName(int Signal);
// The status a run stopped by Signal ends with: 128 + the signal, as a shell reports it.
inline int StopStatus(int Signal) { return 128 + Signal; }
