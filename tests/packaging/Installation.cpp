/*
 * Supplies both sides of the packaging comparisons: what an installation should hold and draw, and
 * a staged one to check. The expected list joins fixed names with names read from the build and
 * source trees at run time, so a new asset or shader joins it without an edit here.
 */
#include "tests/packaging/Installation.h"

#include <filesystem>
#include <sstream>

#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

TStagedInstall::TStagedInstall(const std::string& Prefix) : Prefix_(Prefix) {
  if (!ProgramBuilt()) {
    Log_ = "the program and build/assets are not built";
    return;
  }
  // DESTDIR goes in front of the prefix, so "/usr" puts the program at Root_ + "/usr/bin/orrery",
  // the path Program() gives; Prefix must therefore start with a slash.
  Ready_ = RunShell("DESTDIR='" + Root_.Path() + "' '" ORRERY_CMAKE_COMMAND "' --install '" ORRERY_BINARY_DIR
                    "' --prefix '" + Prefix + "'",
                    &Log_) == 0;
}

std::set<std::string> FilesUnder(const std::string& Dir) {
  std::set<std::string> Files;
  std::error_code Error;
  // With the error code, a folder that cannot be opened gives an empty set instead of an
  // exception.
  for (const auto& Entry : fs::recursive_directory_iterator(Dir, Error))
    if (!Entry.is_directory()) Files.insert(fs::relative(Entry.path(), Dir).string());
  return Files;
}

std::string InstalledLibraryDir() { return ORRERY_INSTALL_LIBDIR; }

std::set<std::string> InstalledFiles() {
  std::set<std::string> Files = {
      "bin/orrery",
      InstalledLibraryDir() + "/liborrery_video.so",
      "share/applications/orrery.desktop",
      "share/icons/hicolor/48x48/apps/orrery.png",
      "share/icons/hicolor/128x128/apps/orrery.png",
      "share/icons/hicolor/256x256/apps/orrery.png",
      "share/icons/hicolor/scalable/apps/orrery.svg",
      "share/man/man1/orrery.1.gz",
      "share/doc/orrery/README.md.gz",
      "share/doc/orrery/changelog.gz",
      "share/doc/orrery/copyright",
  };
  std::istringstream Generated(ReadTextFile(BuiltAssetsDir() + "/.generated"));
  // A blank line would otherwise add the bare folder name "share/orrery/".
  for (std::string Name; std::getline(Generated, Name);)
    if (!Name.empty()) Files.insert("share/orrery/" + Name);
  for (const auto& Entry : fs::directory_iterator(std::string(ORRERY_SOURCE_DIR) + "/shaders"))
    Files.insert("share/orrery/" + Entry.path().filename().string());
  return Files;
}

std::vector<std::string> FrameArgs(const std::string& File) {
  return {"--size", "320x180", "--frames", "40", "--screenshot", File};
}

// An empty result means failure, so callers check for it before comparing.
std::vector<uint8_t> BuildTreeFrame() {
  TAssetsCopy Assets;
  if (!Assets.Ready()) return {};
  const TProgramRun Run = RunProgram("", Assets.Path(), FrameArgs("frame.png"), 120000);
  if (Run.Status != 0) return {};
  return ReadFileBytes(Assets.File("frame.png"));
}
