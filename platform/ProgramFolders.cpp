#include "platform/ProgramFolders.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/Errors.h"

// Set by the build for this file alone (cmake/Install.cmake), so that a change of layout
// recompiles nothing else.
#if !defined(ORRERY_DATA_FROM_PROGRAM) || !defined(ORRERY_LIBRARY_FROM_PROGRAM)
#error "ORRERY_DATA_FROM_PROGRAM and ORRERY_LIBRARY_FROM_PROGRAM come from cmake/Install.cmake"
#endif

namespace fs = std::filesystem;

namespace {

// Program folder + a path relative to it, with the ".." steps taken out.
std::string BesideProgram(const char* Relative) {
  return (fs::path(ProgramFolder()) / Relative).lexically_normal().string();
}

}  // namespace

std::string ProgramFolder() {
  char Path[PATH_MAX];
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (Length <= 0) throw EOrreryError("Cannot find the program's own folder");
  const std::string Program(Path, static_cast<size_t>(Length));
  return Program.substr(0, Program.find_last_of('/') + 1);
}

std::string InstalledDataFolder() {
  std::string Folder = BesideProgram(ORRERY_DATA_FROM_PROGRAM);
  while (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
  return Folder;
}

std::string InstalledLibraryFolder() {
  return (fs::path(BesideProgram(ORRERY_LIBRARY_FROM_PROGRAM)) / "").string();
}
