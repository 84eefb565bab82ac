// The BMP reader, bytes in, pixels out: any input either decodes into a whole picture or is
// refused with one of the reader's failures; nothing is read or written out of bounds.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodedImageChecks.h"
#include "image/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TBmpResult Result = DecodeBmp(Data, Size);
  if (Result.Failure == TBmpFailure::None) {
    CheckDecodedImage(Result.Image);
  } else {
    FUZZ_CHECK(Result.Image.Pixels.empty());
    FUZZ_CHECK((Result.Failure == TBmpFailure::Unsupported) == !Result.Reason.empty());
  }
  return 0;
}
