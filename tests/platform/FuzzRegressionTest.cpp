// Faults the fuzzers found in the room bitmap path, each rebuilt here as a small fixture
// from the project's own BMP writer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/LittleEndian.h"
#include "platform/BitmapDecoder.h"
#include "platform/Errors.h"

namespace {

// Peak resident memory of this process so far, in MB.
long PeakResidentMb() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss / 1024;
}

// A real 2 x 2 bitmap whose header then claims another size and compression.
std::vector<uint8_t> LyingBitmap(int32_t Width, int32_t Height, uint16_t Bits, uint32_t Compression) {
  const uint8_t Pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  std::vector<uint8_t> Bytes = EncodeBmp24(2, 2, Pixels);
  PutLittle32(Bytes, 18, static_cast<uint32_t>(Width));
  PutLittle32(Bytes, 22, static_cast<uint32_t>(Height));
  PutLittle16(Bytes, 28, Bits);
  PutLittle32(Bytes, 30, Compression);
  return Bytes;
}

struct TLyingHeader {
  const char* What;
  int32_t Width, Height;
  uint16_t Bits;
  uint32_t Compression;
  size_t CutTo;        // the file's length (0: whole)
  const char* Reason;  // in the error's text
};

// SDL allocates and clears the picture a header claims before reading a row, and reads the
// fields of a header that the file cuts short as zeros. Each of these files of 29 to 70
// bytes claimed 400 MB to 1.8 GB that way; now each is refused from its header.
const TLyingHeader LyingHeaders[] = {
    {"24-bit rows of 30000 x 20000", 30000, 20000, 24, 0, 0, "claims"},
    {"24-bit rows of 30000 x 20000, stored top-down", 30000, -20000, 24, 0, 0, "claims"},
    {"32-bit bit-field rows of 15000 x 20000", 15000, 20000, 32, 3, 0, "claims"},
    {"run-length 8-bit rows of 20000 x 20000", 20000, 20000, 8, 1, 0, "claims"},
    {"30000 x 20000, the file cut inside the depth field", 30000, 20000, 24, 0, 29, "shorter than its header"},
};

TEST(BitmapDecoderFuzzRegression, AHeaderClaimingMoreThanTheFileHoldsIsRefusedWithoutAllocatingIt) {
  for (const TLyingHeader& Case : LyingHeaders) {
    SCOPED_TRACE(Case.What);
    std::vector<uint8_t> Bytes = LyingBitmap(Case.Width, Case.Height, Case.Bits, Case.Compression);
    if (Case.CutTo) Bytes.resize(Case.CutTo);
    const long PeakBefore = PeakResidentMb();
    try {
      DecodeBitmap24FromMemory(Bytes.data(), Bytes.size(), "wallpaper.bmp");
      ADD_FAILURE() << "decoded";
    } catch (const EOrreryError& Error) {
      const std::string Text = Error.what();
      EXPECT_NE(Text.find("\"wallpaper.bmp\""), std::string::npos) << Text;
      EXPECT_NE(Text.find(Case.Reason), std::string::npos) << Text;
    }
    EXPECT_LT(PeakResidentMb() - PeakBefore, 200);
  }
}

}  // namespace
