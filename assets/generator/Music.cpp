#include "assets/generator/Music.h"

TPcmStereo RenderMusic() { return MakeTone(3.0, 440.0); }

void WriteMusic(const std::string& Path) { WriteMp3File(Path, RenderMusic()); }
