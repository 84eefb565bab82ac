// The asset generator: writes every file the program reads into the folder it is given.
// For now only a placeholder "orvel.mp3" (a few seconds of tone).
#include <cstdio>
#include <exception>
#include <string>

#include "assets/writers/Mp3Writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orrery_assetgen OUTPUT_DIR\n");
    return 2;
  }
  const std::string Dir = argv[1];
  try {
    WriteMp3File(Dir + "/orvel.mp3", MakeTone(3.0, 440.0));
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery_assetgen: %s\n", Error.what());
    return 1;
  }
  return 0;
}
