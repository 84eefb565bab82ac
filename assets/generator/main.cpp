// The asset generator: writes every file the program reads, apart from the shaders, into the
// folder it is given: the thirteen models, the textures they name, the room's two bitmaps
// and the music. With --icons it writes the program's icons instead, for installing, and with
// --window-icon the C++ source that gives the program's window the same icon. The
// output depends on nothing but this code: the same generator writes the same bytes every
// time.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/generator/Icon.h"
#include "assets/generator/ModelFiles.h"
#include "assets/generator/Models.h"
#include "assets/generator/Music.h"
#include "assets/generator/Textures.h"

int main(int argc, char** argv) {
  const bool Icons = argc == 3 && std::string(argv[1]) == "--icons";
  const bool WindowIcon = argc == 3 && std::string(argv[1]) == "--window-icon";
  if (argc != 2 && !Icons && !WindowIcon) {
    std::fprintf(stderr,
                 "usage: orrery_assetgen OUTPUT_DIR\n       orrery_assetgen --icons OUTPUT_DIR\n"
                 "       orrery_assetgen --window-icon SOURCE_FILE\n");
    return 2;
  }
  const std::string Dir = argv[argc - 1];
  try {
    if (Icons) {
      WriteIcons(Dir);
      return 0;
    }
    if (WindowIcon) {
      WriteWindowIconSource(Dir);
      return 0;
    }
    for (const TModelSpec& Model : BuildSceneModels()) WriteModelFile(Dir, Model);
    WriteTextures(Dir);
    WriteMusic(Dir + "/orvel.mp3");
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery_assetgen: %s\n", Error.what());
    return 1;
  }
  return 0;
}
