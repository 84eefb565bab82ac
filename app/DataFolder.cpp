#include "app/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/ProgramFolders.h"
#include "scene/Bodies.h"
#include "render/gl1/Shaders.h"

namespace fs = std::filesystem;

namespace {

size_t CountSceneFiles(const std::string& Folder) {
  if (Folder.empty()) return 0;
  size_t Count = 0;
  std::error_code Failure;
  for (const std::string& Name : SceneFileNames())
    if (fs::exists(fs::path(Folder) / Name, Failure)) ++Count;
  return Count;
}

// The line under every message while some of the scene's files are missing from the folder
// they are read from: that folder, and how to set it right.
std::string MissingFilesNote(const std::string& ReadFrom, const std::string& Advice) {
  return "(the scene's files are read from " + ReadFrom + ", which lacks some of them; " + Advice + ")";
}

}  // namespace

std::vector<std::string> SceneFileNames() {
  std::vector<std::string> Names = {"orvel.mp3", "wallpaper.bmp", "parkety.bmp"};
  for (int Slot = 0; Slot < ModelCount; ++Slot) Names.push_back(ModelFile(Slot));
  Names.insert(Names.end(), std::begin(VertexShaderFiles), std::end(VertexShaderFiles));
  Names.insert(Names.end(), std::begin(FragmentShaderFiles), std::end(FragmentShaderFiles));
  return Names;
}

TDataFolderChoice ChooseDataFolder(const std::string& WorkingDir, const std::string& Installed,
                                   const std::string& Asked) {
  const size_t All = SceneFileNames().size();
  if (!Asked.empty())
    return {Asked, CountSceneFiles(Asked) == All
                       ? ""
                       : MissingFilesNote(Asked, "give --data a folder that holds them all")};
  // Only a working directory that holds the whole scene is read: one with a few of its
  // names (a pictures folder with a wallpaper.bmp of its own) would hide the installed files.
  if (CountSceneFiles(WorkingDir) == All) return {};
  const size_t Held = CountSceneFiles(Installed);
  if (Held > 0)
    return {Installed, Held == All ? "" : MissingFilesNote(Installed, "reinstall orrery, or pass --data DIR")};
  // Nowhere else to go: the working directory is read, and what it lacks reported from
  // there. (A program run from its build tree has no installed folder: naming one would only
  // mislead.)
  std::string Advice = "run orrery in build/assets, install it, or pass --data DIR";
  std::error_code Failure;
  if (!Installed.empty() && fs::is_directory(Installed, Failure))
    Advice = Installed + " holds none of them either: reinstall orrery, or pass --data DIR";
  return {"", MissingFilesNote("the working directory, " + WorkingDir, Advice)};
}

bool EnterDataFolder(TCommandLine& Command, std::string& Error) {
  std::error_code Failure;
  const fs::path WorkingDir = fs::current_path(Failure);
  if (Failure) {
    Error = "cannot tell the working directory: " + Failure.message();
    return false;
  }
  Command.StartFolder = WorkingDir.string();
  std::string Asked;
  if (!Command.DataFolder.empty()) {
    Asked = (WorkingDir / Command.DataFolder).lexically_normal().string();
    if (Asked.size() > 1 && Asked.back() == '/') Asked.pop_back();
    if (!fs::is_directory(Asked, Failure)) {
      Error = "--data: \"" + Command.DataFolder + "\" is not a folder";
      return false;
    }
  }
  std::string Installed;
  try {
    Installed = InstalledDataFolder();
  } catch (const std::exception&) {
    // A program that cannot find itself has no installed folder either.
  }
  const TDataFolderChoice Choice = ChooseDataFolder(WorkingDir.string(), Installed, Asked);
  SetMessageNote(Choice.Note);
  if (Choice.Folder.empty()) return true;

  auto Anchor = [&](std::string& File) {
    if (!File.empty()) File = (WorkingDir / File).string();
  };
  Anchor(Command.Screenshot);
  for (auto& Shot : Command.Screenshots) Anchor(Shot.second);
  Anchor(Command.Record);
  Anchor(Command.BenchmarkJson);
  fs::current_path(Choice.Folder, Failure);
  if (Failure) {
    Error = "cannot read the scene's files from \"" + Choice.Folder + "\": " + Failure.message();
    return false;
  }
  return true;
}
