// Program entry: the stop signals, then everything happens in RunApplication
// (app/Application.h).
#include <string>
#include <vector>

#include "app/Application.h"
#include "platform/StopSignals.h"

int main(int argc, char** argv) {
  // First of all: a closed pipe or a signal at any later moment gets the program's own answer.
  InstallStopSignals();
  return RunApplication(std::vector<std::string>(argv + 1, argv + argc));
}
