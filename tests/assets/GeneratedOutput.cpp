#include "tests/assets/GeneratedOutput.h"

#include <cstdlib>
#include <memory>

#include "tests/support/TestSupport.h"

int RunGenerator(const std::string& Dir) {
  const std::string Command = std::string("'") + ORRERY_BINARY_DIR + "/orrery_assetgen' '" + Dir + "'";
  return std::system(Command.c_str());
}

const std::string& GeneratedDir(int& Status) {
  // Kept until the program exits, then removed with its files.
  static std::unique_ptr<TTempDir> Dir;
  static int RunStatus = -1;
  if (!Dir) {
    Dir = std::make_unique<TTempDir>();
    RunStatus = RunGenerator(Dir->Path());
  }
  Status = RunStatus;
  return Dir->Path();
}
