/*
 * Starts the asset generator through the shell, and reads the .generated list, whose presence
 * marks a finished build run.
 */
#include "tests/assets/GeneratedOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/ProgramHarness.h"

int RunGenerator(const std::string& Dir) {
  const std::string Command = std::string("'") + ORRERY_BINARY_DIR + "/orrery_assetgen' '" + Dir + "'";
  return std::system(Command.c_str());
}

const std::string& GeneratedDir(int& Status) {
  // Static, so the returned reference outlives the call; the marker is looked up again on each
  // call.
  static const std::string Dir = BuiltAssetsDir();
  Status = std::filesystem::exists(Dir + "/.generated") ? 0 : -1;
  return Dir;
}

std::set<std::string> GeneratedFiles() {
  std::set<std::string> Names;
  std::ifstream List(BuiltAssetsDir() + "/.generated");
  for (std::string Name; std::getline(List, Name);)
    if (!Name.empty()) Names.insert(Name);
  return Names;
}
