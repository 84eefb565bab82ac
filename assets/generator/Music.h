// The background music, "orvel.mp3": a short piece composed and played here, note by note.
#pragma once

#include <string>

#include "assets/writers/Mp3Writer.h"

// The whole piece as 44.1 kHz stereo samples.
TPcmStereo RenderMusic();
void WriteMusic(const std::string& Path);
