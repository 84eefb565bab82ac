// The asset generator: writes every file the program reads, apart from the shaders, into the
// folder it is given: the thirteen models, the textures they name, the room's two bitmaps
// and the music. The output depends on nothing but this code: the same generator writes the
// same bytes every time.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/generator/ModelFiles.h"
#include "assets/generator/Models.h"
#include "assets/generator/Music.h"
#include "assets/generator/Textures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orrery_assetgen OUTPUT_DIR\n");
    return 2;
  }
  const std::string Dir = argv[1];
  try {
    for (const TModelSpec& Model : BuildSceneModels()) WriteModelFile(Dir, Model);
    WriteTextures(Dir);
    WriteMusic(Dir + "/orvel.mp3");
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery_assetgen: %s\n", Error.what());
    return 1;
  }
  return 0;
}
