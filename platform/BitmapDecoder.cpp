// The room images' decoder: SDL reads the BMP in whatever depth it was saved (palettised,
// 16, 24 or 32 bits); the result is always converted to packed 24-bit blue-green-red rows,
// so that a reader taking 3 bytes a pixel never walks off a row of another depth.
#include "platform/BitmapDecoder.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/Errors.h"

namespace {

struct TSurfaceFree {
  void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceFree>;

[[noreturn]] void Fail(const std::string& Name, const char* Reason) {
  throw EOrreryError("Cannot read the bitmap \"" + Name + "\": " + Reason);
}

// Takes ownership of Stream (SDL_LoadBMP_RW closes it).
TBitmap24 Decode(SDL_RWops* Stream, const std::string& Name) {
  if (!Stream) Fail(Name, SDL_GetError());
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

TBitmap24 DecodeBitmap24(const std::string& FileName) {
  return Decode(SDL_RWFromFile(FileName.c_str(), "rb"), FileName);
}

TBitmap24 DecodeBitmap24FromMemory(const void* Data, size_t Size, const std::string& Name) {
  if (Size > static_cast<size_t>(INT32_MAX)) Fail(Name, "the data is too large");
  return Decode(SDL_RWFromConstMem(Data, static_cast<int>(Size)), Name);
}
