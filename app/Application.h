// Program entry as a function: parses the command line, starts the platform, creates Form1,
// runs its start-up and event loop, and returns the process's exit status.
#pragma once

#include <string>
#include <vector>

// 0 after a normal close; 1 when start-up left no rendering context (after its message), when
// there is no display or no GL library, or when an output file could not be written (an
// output folder that is missing or cannot be written is found before start-up); 2 for a bad
// command line or a --data folder that cannot be used; 3 when a run that makes pictures, a
// video or figures wrote them although some of the scene's files failed to load, the last line
// on standard error naming those files.
int RunApplication(const std::vector<std::string>& Args);
