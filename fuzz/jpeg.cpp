// The JPEG reader through libjpeg-turbo, bytes in, pixels out: libjpeg's fatal errors come
// back as failures (never an exit), and a decoded picture is whole, 4 channels.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodedImageChecks.h"
#include "image/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TJpegResult Result = DecodeJpeg(Data, Size);
  if (Result.Failure == TJpegFailure::None) {
    CheckDecodedImage(Result.Image);
    FUZZ_CHECK(Result.Image.Channels == 4);
  } else {
    FUZZ_CHECK(Result.Image.Pixels.empty());
  }
  return 0;
}
