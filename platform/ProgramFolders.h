// The program's own folders: the one it runs from, and the data and library folders it is
// installed with. Both installed folders are fixed at build time as paths relative to the
// program's folder (../share/orrery and ../lib/ARCH/orrery under the usual layout), so that an
// installation works wherever its prefix is: /usr, /usr/local, a staging folder, or a package
// unpacked by hand. None of them comes from the working directory or the environment.
#pragma once

#include <string>

// The folder of the running program, ending in '/'. Throws EOrreryError when the system
// cannot say where the program is.
std::string ProgramFolder();

// The installed data folder (the scene's models, pictures, shaders and music), without a
// trailing '/'. It need not exist: a program run from its build tree has none.
std::string InstalledDataFolder();

// The installed library folder (the video module's), ending in '/'. It need not exist.
std::string InstalledLibraryFolder();
