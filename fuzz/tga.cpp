// The TGA reader, bytes in, pixels out: uncompressed and run-length data alike either decode
// into a whole picture of 3 or 4 channels, as the depth says, or are refused.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodedImageChecks.h"
#include "image/TgaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TTgaResult Result = DecodeTga(Data, Size);
  if (Result.Failure == TTgaFailure::None) {
    CheckDecodedImage(Result.Image);
    FUZZ_CHECK(Size >= TgaHeaderSize);
    FUZZ_CHECK(Result.Image.Channels == Data[16] / 8);
  } else {
    FUZZ_CHECK(Result.Image.Pixels.empty());
  }
  return 0;
}
