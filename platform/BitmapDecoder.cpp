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

#include "platform/ByteCursor.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"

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

// SDL allocates and clears the whole picture its header claims before it reads a single
// row, so a few bytes of header could make it take gigabytes. Returns why the claimed
// picture cannot come from this stream (nullptr when it can, or when SDL will refuse the
// header itself); leaves the stream where it was.
const char* ClaimedSizeFault(SDL_RWops* Stream) {
  const Sint64 Start = SDL_RWtell(Stream);
  const Sint64 Total = SDL_RWsize(Stream);
  uint8_t H[34] = {};
  const size_t Got = SDL_RWread(Stream, H, 1, sizeof H);
  SDL_RWseek(Stream, Start, RW_SEEK_SET);
  if (Start < 0 || Total < 0 || Got < 18 || H[0] != 'B' || H[1] != 'M') return nullptr;
  const TByteCursor Fields(H, sizeof H);  // a field the file cuts short reads as 0
  const uint32_t PixelOffset = Fields.U32At(10);
  const uint32_t InfoSize = Fields.U32At(14);
  // SDL reads the fields of a header that the file cuts short as zeros and goes on.
  if (Got < (InfoSize == 12 ? 26u : sizeof H)) return "the file is shorter than its header";
  int64_t Width = 0, Height = 0;
  uint32_t Bits = 0, Compression = 0;
  if (InfoSize == 12) {  // OS/2: 16-bit sides, never compressed
    Width = Fields.U16At(18);
    Height = Fields.U16At(20);
    Bits = Fields.U16At(24);
  } else {
    Width = static_cast<int32_t>(Fields.U32At(18));
    Height = static_cast<int32_t>(Fields.U32At(22));
    Bits = Fields.U16At(28);
    Compression = Fields.U32At(30);
  }
  const uint64_t W = static_cast<uint64_t>(Width < 0 ? -Width : Width);
  const uint64_t Rows = static_cast<uint64_t>(Height < 0 ? -Height : Height);
  if (W == 0 || Rows == 0) return nullptr;
  const bool Uncompressed = Compression == 0 || Compression == 3 || Compression == 6;  // plain or bit fields
  if (Uncompressed) {
    // At least a bit a pixel: SDL's picture takes a byte or more a pixel whatever the depth.
    const uint64_t Stride = (W * std::max<uint32_t>(Bits, 1) + 31) / 32 * 4;
    const uint64_t Data = uint64_t(Total - Start) > PixelOffset ? uint64_t(Total - Start) - PixelOffset : 0;
    if (Stride > Data / Rows) return "the file is shorter than the pixel rows its header claims";
  } else if (W > MaxCompressedPixels / Rows) {
    return "the picture its header claims is too large";
  }
  return nullptr;
}

// Where the headers of a bitmap end: after the file header, the info header (with the masks
// that follow a 40-byte one for bit fields) and, below 9 bits a pixel, the colour table
// (Headers); and where a plain file keeps its rows, after any table (Rows). Both 0 when the
// header is too short or not a bitmap's.
struct THeadersEnd {
  uint64_t Headers = 0;
  uint64_t Rows = 0;
};

THeadersEnd HeadersEnd(const TByteCursor& Fields, size_t Got) {
  THeadersEnd End;
  if (Got < 26 || Fields.U16At(0) != ('B' | 'M' << 8)) return End;
  const uint32_t InfoSize = Fields.U32At(14);
  if (InfoSize == 12) {  // OS/2: 3-byte entries, a full table below 9 bits
    const uint32_t Bits = Fields.U16At(24);
    End.Headers = End.Rows = 14 + 12 + (Bits <= 8 ? 3ull << Bits : 0);
    return End;
  }
  if (Got < 50) return End;
  const uint32_t Bits = Fields.U16At(28);
  const uint32_t Compression = Fields.U32At(30);
  const uint32_t ColorsUsed = Fields.U32At(46);
  uint64_t Fixed = 14 + uint64_t(InfoSize);
  if (InfoSize == 40 && Compression == 3) Fixed += 12;
  if (InfoSize == 40 && Compression == 6) Fixed += 16;
  const uint64_t Table = 4 * (Bits <= 8 && ColorsUsed == 0 ? 1ull << Bits : uint64_t(ColorsUsed));
  End.Headers = Fixed + (Bits <= 8 ? Table : 0);
  End.Rows = Fixed + Table;
  return End;
}

// SDL takes the rows at the file header's pixel-data offset, whatever it says; an offset
// inside the headers (0, from a careless writer) would have it read the headers as pixels
// and then run out of data. Such a stream is replaced by a copy whose offset points where
// a plain file keeps its rows. Takes ownership of Stream; returns the stream to decode.
SDL_RWops* WithRowsAfterTheHeaders(SDL_RWops* Stream, std::vector<uint8_t>& Copy) {
  const Sint64 Start = SDL_RWtell(Stream);
  const Sint64 Total = SDL_RWsize(Stream);
  uint8_t H[50] = {};
  const size_t Got = SDL_RWread(Stream, H, 1, sizeof H);
  SDL_RWseek(Stream, Start, RW_SEEK_SET);
  const TByteCursor Fields(H, sizeof H);
  const THeadersEnd End = HeadersEnd(Fields, Got);
  if (Start < 0 || Total < Start || End.Headers == 0 || Fields.U32At(10) >= End.Headers ||
      uint64_t(Total - Start) < End.Rows || Total - Start > INT32_MAX)
    return Stream;
  Copy.resize(static_cast<size_t>(Total - Start));
  Copy.resize(SDL_RWread(Stream, Copy.data(), 1, Copy.size()));
  SDL_RWclose(Stream);
  if (Copy.size() < 14) return SDL_RWFromConstMem(Copy.data(), static_cast<int>(Copy.size()));
  for (int I = 0; I < 4; ++I) Copy[10 + I] = static_cast<uint8_t>(End.Rows >> (8 * I));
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
  if (Read.Status != TReadStatus::Done) return Decode(SDL_RWFromFile(FileName.c_str(), "rb"), FileName);
  return Decode(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), FileName);
}

TBitmap24 DecodeBitmap24FromMemory(const void* Data, size_t Size, const std::string& Name) {
  if (Size > static_cast<size_t>(INT32_MAX)) Fail(Name, "the data is too large");
  return Decode(SDL_RWFromConstMem(Data, static_cast<int>(Size)), Name);
}
