// Where the scene's files are read from. Every loader reads its file by a bare name from the
// working directory, and a working directory that holds the whole scene is used as it is.
// Otherwise the program moves into the data folder installed with it (or the folder --data
// names, "." included) before start-up; the output files named on the command line are made
// absolute first, so that they land where the user meant. When neither holds any of the files,
// the working directory is read after all.
#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

// The files start-up reads by names of its own: the music, the models, the room's pictures
// and the shader sources (the models name their textures themselves).
std::vector<std::string> SceneFileNames();

struct TDataFolderChoice {
  std::string Folder;  // where the files are read from; "" for the working directory
  // When some of the scene's files are missing there: the folder they are read from and how
  // to set that right, a line under every message of the run; "" otherwise.
  std::string Note;
};

// The choice between the working directory WorkingDir, the installed data folder Installed
// ("" when the program cannot tell) and the folder --data names (Asked, "" when not given),
// made from which of the scene's files each holds.
TDataFolderChoice ChooseDataFolder(const std::string& WorkingDir, const std::string& Installed,
                                   const std::string& Asked);

// Makes the choice for this process, called once before start-up: anchors Command's output
// files to the working directory, moves into the chosen folder and sets the messages' note.
// False, with Error, when the --data folder cannot be used.
bool EnterDataFolder(TCommandLine& Command, std::string& Error);
