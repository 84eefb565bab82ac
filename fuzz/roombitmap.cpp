// The room images' path up to the GL upload: DecodeRoomBitmapFromMemory (the BMP reader with
// the room's kinds). The room's texel loop that follows reads Channels bytes a pixel from
// Height packed rows of Width pixels; this entry checks that every picture the decoder hands
// out holds those bytes. Failures must come back as EOrreryError naming the file, never as a
// crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Errors.h"
#include "image/RoomBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const TDecodedImage Bitmap = DecodeRoomBitmapFromMemory(Data, Size, "wallpaper.bmp");
    FUZZ_CHECK(Bitmap.Width > 0 && Bitmap.Height > 0);
    FUZZ_CHECK(Bitmap.Channels == 3);
    FUZZ_CHECK(Bitmap.Pixels.size() == size_t(Bitmap.Width) * Bitmap.Height * 3);
  } catch (const EOrreryError& Error) {
    FUZZ_CHECK(std::string(Error.what()).find("\"wallpaper.bmp\"") != std::string::npos);
  }
  return 0;
}
