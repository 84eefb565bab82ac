// The room's images: a BMP file of any kind the room takes (image/BmpReader.h,
// TBmpKinds::Room) becomes a 3-channel picture, rows bottom-up.
#pragma once

#include <cstddef>
#include <string>

#include "image/DecodedImage.h"

// Decodes the bitmap FileName. Throws EOrreryError "Cannot read the bitmap "FILE": REASON"
// when it cannot: among the reasons a name that is not a regular file (a FIFO is never
// waited on), a file larger than MaxPictureFileBytes (platform/FileBytes.h), and a header
// that claims more pixel rows than the file holds (refused before anything is allocated).
TDecodedImage DecodeRoomBitmap(const std::string& FileName);
// The same from bytes in memory; Name is used in the error text.
TDecodedImage DecodeRoomBitmapFromMemory(const void* Data, size_t Size, const std::string& Name);
