// The room images' path up to the GL upload: DecodeBitmap24FromMemory (SDL's BMP reader and
// the conversion to 24 bits). The room's texel loop that follows reads 3 bytes a pixel from
// Height rows of RowStride bytes, bottom row first; this entry checks that every bitmap the
// decoder hands out holds those bytes. Failures must come back as EOrreryError naming the
// file, never as a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/BitmapDecoder.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const TBitmap24 Bitmap = DecodeBitmap24FromMemory(Data, Size, "wallpaper.bmp");
    FUZZ_CHECK(Bitmap.Width >= 0 && Bitmap.Height >= 0);
    FUZZ_CHECK(Bitmap.RowStride >= 3 * size_t(Bitmap.Width));
    if (Bitmap.Width > 0 && Bitmap.Height > 0)
      FUZZ_CHECK(Bitmap.Pixels.size() >= Bitmap.RowStride * size_t(Bitmap.Height - 1) + 3 * size_t(Bitmap.Width));
  } catch (const EOrreryError& Error) {
    FUZZ_CHECK(std::string(Error.what()).find("\"wallpaper.bmp\"") != std::string::npos);
  }
  return 0;
}
