// The inputs the fuzzers found faults with, kept in fuzz/crashes/FUZZER/ (where `make
// test-fuzz` replays them through the fuzzer too), replayed here through the loader they
// broke. So far all of them are room bitmaps.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "tests/support/TestSupport.h"
#include "image/RoomBitmap.h"

namespace fs = std::filesystem;

namespace {

// Peak resident memory of this process so far, in MB.
long PeakResidentMb() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss / 1024;
}

// Each of these files of 29 to 70 bytes (a real 2 x 2 bitmap whose header then claims another
// size and compression) once made the room's decoder allocate and clear the 400 MB to 1.8 GB
// picture its header claims before it read a row; each must be refused from its header, for
// the reason given.
const std::map<std::string, std::string> RoomBitmapReasons = {
    {"rows-24bit-30000x20000.bmp", "claims"},
    {"rows-24bit-30000x20000-top-down.bmp", "claims"},
    {"rows-32bit-bitfields-15000x20000.bmp", "claims"},
    {"rle8-20000x20000.bmp", "claims"},
    {"cut-in-depth-field-30000x20000.bmp", "shorter than its header"},
};

TEST(BitmapDecoderFuzzRegression, AHeaderClaimingMoreThanTheFileHoldsIsRefusedWithoutAllocatingIt) {
  const fs::path Kept = fs::path(ORRERY_SOURCE_DIR) / "fuzz" / "crashes" / "roombitmap";
  // Every kept input has its reason here, and every reason its input there.
  std::map<std::string, std::string> Unseen = RoomBitmapReasons;
  for (const auto& Entry : fs::directory_iterator(Kept)) {
    const std::string Name = Entry.path().filename().string();
    SCOPED_TRACE(Name);
    const auto Reason = RoomBitmapReasons.find(Name);
    ASSERT_NE(Reason, RoomBitmapReasons.end()) << "a kept input without the reason it is refused for";
    Unseen.erase(Name);
    const std::vector<uint8_t> Bytes = ReadFileBytes(Entry.path().string());
    const long PeakBefore = PeakResidentMb();
    try {
      DecodeRoomBitmapFromMemory(Bytes.data(), Bytes.size(), "wallpaper.bmp");
      ADD_FAILURE() << "decoded";
    } catch (const EOrreryError& Error) {
      const std::string Text = Error.what();
      EXPECT_NE(Text.find("\"wallpaper.bmp\""), std::string::npos) << Text;
      EXPECT_NE(Text.find(Reason->second), std::string::npos) << Text;
    }
    EXPECT_LT(PeakResidentMb() - PeakBefore, 200);
  }
  for (const auto& Missing : Unseen) ADD_FAILURE() << Missing.first << " is no longer in " << Kept;
}

}  // namespace
