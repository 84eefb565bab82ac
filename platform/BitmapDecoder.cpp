// The room images' decoder: SDL reads the BMP in whatever depth it was saved (palettised,
// 16, 24 or 32 bits); the result is always converted to packed 24-bit blue-green-red rows,
// so that a reader taking 3 bytes a pixel never walks off a row of another depth.
#include "platform/BitmapDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/BmpHeader.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/PictureScaling.h"

namespace {

struct TSurfaceFree {
  void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceFree>;

[[noreturn]] void Fail(const std::string& Name, const char* Reason) {
  throw EOrreryError("Cannot read the bitmap \"" + Name + "\": " + Reason);
}

// Compressed rows may rightly stand for far more pixels than they have bytes (a run or an
// end-of-bitmap code covers any number), so their pictures are held to this many pixels:
// 4096 x 4096, the most the texture readers decode. SDL's picture, its 24-bit copy and the
// rows handed on each take up to 3 bytes a pixel.
constexpr uint64_t MaxCompressedPixels = uint64_t(4096) * 4096;

// The headers at the stream's position, read without moving it: the first bytes there
// (Got of them, up to the 50 that hold every field the checks below need), where the stream
// stands and how long it is.
struct THeaderPeek {
  TBmpHeader Header;
  size_t Got = 0;
  Sint64 Start = 0;
  Sint64 Total = 0;
};

THeaderPeek PeekHeader(SDL_RWops* Stream) {
  THeaderPeek Peek;
  Peek.Start = SDL_RWtell(Stream);
  Peek.Total = SDL_RWsize(Stream);
  uint8_t H[50] = {};
  Peek.Got = SDL_RWread(Stream, H, 1, sizeof H);
  SDL_RWseek(Stream, Peek.Start, RW_SEEK_SET);
  Peek.Header = ReadBmpHeader(H, Peek.Got);
  return Peek;
}

// SDL allocates and clears the whole picture its header claims before it reads a single
// row, so a few bytes of header could make it take gigabytes. Returns why the claimed
// picture cannot come from this stream (nullptr when it can, or when SDL will refuse the
// header itself); leaves the stream where it was.
const char* ClaimedSizeFault(SDL_RWops* Stream) {
  const THeaderPeek Peek = PeekHeader(Stream);
  const TBmpHeader& Header = Peek.Header;
  const Sint64 Start = Peek.Start, Total = Peek.Total;
  const size_t Got = Peek.Got;
  if (Start < 0 || Total < 0 || Got < 18 || !Header.Signature) return nullptr;
  // SDL reads the fields of a header that the file cuts short as zeros and goes on.
  if (Got < Header.SidesFieldsEnd) return "the file is shorter than its header";
  const int64_t Width = Header.Width, Height = Header.Height;
  const uint64_t W = static_cast<uint64_t>(Width < 0 ? -Width : Width);
  const uint64_t Rows = static_cast<uint64_t>(Height < 0 ? -Height : Height);
  if (W == 0 || Rows == 0) return nullptr;
  const uint32_t Compression = Header.Compression;
  const bool Uncompressed = Compression == BmpCompression::None || Compression == BmpCompression::BitFields ||
                            Compression == BmpCompression::AlphaBitFields;
  if (Uncompressed) {
    // At least a bit a pixel: SDL's picture takes a byte or more a pixel whatever the depth.
    const uint64_t Stride = (W * std::max<uint32_t>(Header.BitCount, 1) + 31) / 32 * 4;
    const uint64_t Data =
        uint64_t(Total - Start) > Header.PixelOffset ? uint64_t(Total - Start) - Header.PixelOffset : 0;
    if (Stride > Data / Rows) return "the file is shorter than the pixel rows its header claims";
  } else if (W > MaxCompressedPixels / Rows) {
    return "the picture its header claims is too large";
  }
  return nullptr;
}

// SDL takes the rows at the file header's pixel-data offset, whatever it says; an offset
// inside the headers (0, from a careless writer) would have it read the headers as pixels
// and then run out of data. Such a stream is replaced by a copy whose offset points where
// a plain file keeps its rows. Takes ownership of Stream; returns the stream to decode.
SDL_RWops* WithRowsAfterTheHeaders(SDL_RWops* Stream, std::vector<uint8_t>& Copy) {
  const THeaderPeek Peek = PeekHeader(Stream);
  const TBmpHeader& Header = Peek.Header;
  const Sint64 Start = Peek.Start, Total = Peek.Total;
  // Where the headers end is known once the fields that size the colour table are read.
  const bool Known = Header.Signature && Peek.Got >= 26 && Peek.Got >= Header.TableFieldsEnd;
  if (Start < 0 || Total < Start || !Known || Header.PixelOffset >= Header.HeadersEnd ||
      uint64_t(Total - Start) < Header.RowsStart || Total - Start > INT32_MAX)
    return Stream;
  Copy.resize(static_cast<size_t>(Total - Start));
  Copy.resize(SDL_RWread(Stream, Copy.data(), 1, Copy.size()));
  SDL_RWclose(Stream);
  if (Copy.size() < 14) return SDL_RWFromConstMem(Copy.data(), static_cast<int>(Copy.size()));
  for (int I = 0; I < 4; ++I) Copy[10 + I] = static_cast<uint8_t>(Header.RowsStart >> (8 * I));
  return SDL_RWFromConstMem(Copy.data(), static_cast<int>(Copy.size()));
}

// Takes ownership of Stream (SDL_LoadBMP_RW closes it).
TBitmap24 Decode(SDL_RWops* Stream, const std::string& Name) {
  if (!Stream) Fail(Name, SDL_GetError());
  std::vector<uint8_t> Copy;  // a repaired copy of the file, when one is needed
  Stream = WithRowsAfterTheHeaders(Stream, Copy);
  if (!Stream) Fail(Name, SDL_GetError());
  if (const char* Fault = ClaimedSizeFault(Stream)) {
    SDL_RWclose(Stream);
    Fail(Name, Fault);
  }
  TSurfacePtr Loaded(SDL_LoadBMP_RW(Stream, 1));
  if (!Loaded) Fail(Name, SDL_GetError());
  // SDL_PIXELFORMAT_BGR24 is an array format: bytes blue, green, red in memory order.
  TSurfacePtr Converted(SDL_ConvertSurfaceFormat(Loaded.get(), SDL_PIXELFORMAT_BGR24, 0));
  if (!Converted) Fail(Name, SDL_GetError());

  TBitmap24 Bitmap;
  Bitmap.Width = Converted->w;
  Bitmap.Height = Converted->h;
  Bitmap.RowStride = static_cast<size_t>(Bitmap.Width) * 3;
  Bitmap.Pixels.resize(Bitmap.RowStride * static_cast<size_t>(Bitmap.Height));
  if (SDL_MUSTLOCK(Converted.get())) SDL_LockSurface(Converted.get());
  const auto* Source = static_cast<const uint8_t*>(Converted->pixels);
  for (int Row = 0; Row < Bitmap.Height; ++Row)
    std::memcpy(&Bitmap.Pixels[static_cast<size_t>(Row) * Bitmap.RowStride],
                Source + static_cast<size_t>(Row) * static_cast<size_t>(Converted->pitch),
                Bitmap.RowStride);
  if (SDL_MUSTLOCK(Converted.get())) SDL_UnlockSurface(Converted.get());
  return Bitmap;
}

}  // namespace

static_assert(MaxPictureFileBytes <= uint64_t(INT32_MAX), "SDL's memory streams take sizes of type int");

TBitmap24 DecodeBitmap24(const std::string& FileName) {
  std::vector<uint8_t> Bytes;
  const TFileRead Read = ReadWholeFile(FileName, Bytes, MaxPictureFileBytes);
  // What is not a regular file, or is too large, never reaches SDL: it would wait on a FIFO
  // for a writer, or read a device without end.
  if (Read.Status == TReadStatus::NotRegular || Read.Status == TReadStatus::TooLarge)
    Fail(FileName, FileReadFault(Read).c_str());
  // A file that cannot be opened or read is handed to SDL as it stands, so that its refusal
  // carries SDL's own reason.
  TBitmap24 Bitmap = Read.Status != TReadStatus::Done
                         ? Decode(SDL_RWFromFile(FileName.c_str(), "rb"), FileName)
                         : Decode(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), FileName);
  // Within the scene's budget for pictures (platform/PictureScaling.h).
  if (HalvingsToFit(Bitmap.Width, Bitmap.Height) > 0) {
    std::vector<uint8_t>().swap(Bytes);
    const int Width = Bitmap.Width, Height = Bitmap.Height;
    while (HalvingsToFit(Bitmap.Width, Bitmap.Height) > 0) {
      HalvePicture(Bitmap.Pixels.data(), Bitmap.Width, Bitmap.Height, Bitmap.RowStride, 3);
      Bitmap.RowStride = static_cast<size_t>(Bitmap.Width) * 3;
    }
    Bitmap.Pixels.resize(Bitmap.RowStride * static_cast<size_t>(Bitmap.Height));
    Bitmap.Pixels.shrink_to_fit();
    NotePictureScaled(FileName, Width, Height, Bitmap.Width, Bitmap.Height);
  }
  return Bitmap;
}

TBitmap24 DecodeBitmap24FromMemory(const void* Data, size_t Size, const std::string& Name) {
  if (Size > static_cast<size_t>(INT32_MAX)) Fail(Name, "the data is too large");
  return Decode(SDL_RWFromConstMem(Data, static_cast<int>(Size)), Name);
}
