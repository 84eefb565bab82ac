/*
 * Encodes pictures as true-colour TGA, plain or run-length packed. Each row is first brought into
 * file order in a scratch buffer, with red and blue swapped and the pixels mirrored for a
 * right-hand origin. It is then appended as it is or passed to the packet encoder. Since packing
 * works on one row at a time, no packet can span two rows.
 */
#include "assets/writers/TgaWriter.h"

#include <cstring>
#include <stdexcept>

#include "assets/writers/LittleEndian.h"
#include "assets/writers/WriteFile.h"
#include "platform/RedBlueSwap.h"

namespace {

bool IsTopOrigin(TTgaOrigin Origin) {
  return Origin == TTgaOrigin::TopLeft || Origin == TTgaOrigin::TopRight;
}

bool IsRightOrigin(TTgaOrigin Origin) {
  return Origin == TTgaOrigin::BottomRight || Origin == TTgaOrigin::TopRight;
}

// Emits one row (already in file order, B bytes a pixel) as run-length packets: a run of two
// or more equal pixels becomes a run packet, anything else gathers into raw packets.
void EncodeRowRunLength(const uint8_t* Row, int Width, int B, std::vector<uint8_t>& Out) {
  // Takes pixel indices, not byte offsets, and compares all B bytes, so alpha counts too.
  auto Same = [&](int A, int C) { return std::memcmp(Row + A * B, Row + C * B, B) == 0; };
  int X = 0;
  while (X < Width) {
    int Run = 1;
    while (X + Run < Width && Run < 128 && Same(X, X + Run)) ++Run;
    if (Run >= 2) {
      // The high bit marks a run and the low seven bits hold the length less one: 2 gives 129, 128
      // gives 255. Hence the limit of 128.
      Out.push_back(static_cast<uint8_t>(127 + Run));
      Out.insert(Out.end(), Row + X * B, Row + (X + 1) * B);
      X += Run;
      continue;
    }
    // Pixel X is known to differ from its successor or to be the last. The packet grows until the
    // next pixel would start a run: for A B B it stops after A, and B B becomes a run packet.
    int Raw = 1;
    while (X + Raw < Width && Raw < 128 && !(X + Raw + 1 < Width && Same(X + Raw, X + Raw + 1)))
      ++Raw;
    Out.push_back(static_cast<uint8_t>(Raw - 1));
    Out.insert(Out.end(), Row + X * B, Row + (X + Raw) * B);
    X += Raw;
  }
}

}  // namespace

std::vector<uint8_t> EncodeTga(int Width, int Height, int Channels, const uint8_t* PixelsTopDown,
                               const TTgaOptions& Options) {
  if (Channels != 3 && Channels != 4) throw std::invalid_argument("EncodeTga: 3 or 4 channels");
  // The header stores each side in 16 bits.
  if (Width < 1 || Height < 1 || Width > 65535 || Height > 65535)
    throw std::invalid_argument("EncodeTga: sides must be 1 to 65535");

  std::vector<uint8_t> Out(18, 0);
  Out[2] = Options.RunLength ? 10 : 2;
  PutLittle16(Out, 12, static_cast<uint32_t>(Width));
  PutLittle16(Out, 14, static_cast<uint32_t>(Height));
  Out[16] = static_cast<uint8_t>(Channels * 8);
  // The low bits give the number of alpha bits, 0x10 means right to left and 0x20 top to bottom. A
  // 32-bit picture with the default origin gets 8.
  Out[17] = static_cast<uint8_t>((Channels == 4 ? 8 : 0) | (IsRightOrigin(Options.Origin) ? 0x10 : 0) |
                                 (IsTopOrigin(Options.Origin) ? 0x20 : 0));

  const size_t RowBytes = size_t(Width) * size_t(Channels);
  // Only the plain form has a size known in advance; the packed size depends on the picture.
  if (!Options.RunLength) Out.reserve(18 + RowBytes * size_t(Height));
  std::vector<uint8_t> Row(RowBytes);
  for (int FileRow = 0; FileRow < Height; ++FileRow) {
    const int PictureRow = IsTopOrigin(Options.Origin) ? FileRow : Height - 1 - FileRow;
    const uint8_t* Source = PixelsTopDown + size_t(PictureRow) * RowBytes;
    for (int X = 0; X < Width; ++X) {
      const int SourceX = IsRightOrigin(Options.Origin) ? Width - 1 - X : X;
      const uint8_t* P = Source + size_t(SourceX) * Channels;
      uint8_t* Q = Row.data() + size_t(X) * Channels;
      if (Channels == 4)
        CopySwappingRedBlue<4>(P, Q, 1);
      else
        CopySwappingRedBlue<3>(P, Q, 1);
    }
    if (Options.RunLength)
      EncodeRowRunLength(Row.data(), Width, Channels, Out);
    else
      Out.insert(Out.end(), Row.begin(), Row.end());
  }
  return Out;
}

void WriteTgaFile(const std::string& Path, int Width, int Height, int Channels,
                  const uint8_t* PixelsTopDown, const TTgaOptions& Options) {
  WriteBytesToFile(Path, EncodeTga(Width, Height, Channels, PixelsTopDown, Options));
}
