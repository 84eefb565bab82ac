// Pictures the viewer saves on request (a key): PNG files under a new name in a folder,
// "orrery-NNNN.png" (NNNN the frame number, four digits at least), or "orrery-NNNN-2.png",
// "-3" and so on when that name is taken. The name is created exclusively: an existing file
// is never overwritten, nor a link followed.
#pragma once

#include <string>

#include "platform/Screenshot.h"

// The name the Copy-th picture of Frame gets (Copy 1: the plain name).
std::string NewPictureName(int Frame, int Copy);

// Writes Image under the first free name in Folder ("" for the working directory) and
// returns its path. Throws EOrreryError naming the file and the reason when it cannot be
// written (a file it made and could not finish is removed).
std::string WriteNewPicture(const std::string& Folder, int Frame, const TRgbImage& Image);
