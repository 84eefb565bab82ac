// Real third-party images: every file either loads with the right size and the pixels that
// an independent decoder (Debian's stb_image) reads from it, or is refused with a clear
// message; none crashes. The expected line per file is what `orrery --inspect` prints.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "render/gl1/PictureUpload.h"
#include "tests/support/TestSupport.h"
#include "tests/image/StbYardstick.h"
#include "tests/image/TextureFixtures.h"
#include "image/BmpReader.h"
#include "image/JpegReader.h"
#include "image/TextureInspect.h"
#include "image/Textures.h"
#include "image/TgaReader.h"

namespace {

// How the picture of a loaded file is checked.
enum class TYardstick {
  // The default of a row. It holds the reader to stb_image's reading of the very same bytes, row
  // order aside.
  SameFile,     // stb_image reads the same file
  // Our side still comes from the file itself; only the bytes given to stb_image change. The two
  // files must therefore agree in size and in every pixel, not merely look alike.
  Sibling,      // stb_image cannot read it; the suite holds the same picture in Sibling
  // Our reader honours that bit and turns the picture upright, so each of its rows is compared
  // with stb_image's row read backwards.
  Mirrored,     // the file's right-to-left origin bit, which stb_image ignores
};

// One row of the table, built as an aggregate: a row that gives only a path and a line gets the
// defaults of the last two fields. Those two matter only for files that load, since a refused file
// is never compared with stb_image.
struct TRealFile {
  const char* Path;       // under the test data folder
  // A line that starts with "error:" also tells the test that the load must fail, so this prefix
  // is more than wording.
  const char* Line;       // what DescribeImageFile prints after "FILE: "
  TYardstick Yardstick = TYardstick::SameFile;
  // Relative to the test data folder, like Path. It must be set when Yardstick is Sibling, because
  // the test then appends it to a string, which a null pointer would break; otherwise it stays
  // unread.
  const char* Sibling = nullptr;
};

// The order of rows has no effect on the tests. A new image in one of the folders needs a row
// here, or TheTableCoversEveryImageFile fails; a row that loads needs Sibling or Mirrored only
// where stb_image cannot serve directly.
const TRealFile RealFiles[] = {
    // Good BMP files.
    {"bmp/g/pal1.bmp", "127x64 RGB"},
    {"bmp/g/pal1bg.bmp", "127x64 RGB"},
    {"bmp/g/pal1wb.bmp", "127x64 RGB"},
    {"bmp/g/pal4.bmp", "127x64 RGB"},
    {"bmp/g/pal4gs.bmp", "127x64 RGB"},
    {"bmp/g/pal4rle.bmp", "error: Unsupported bitmap pal4rle.bmp: run-length compression"},
    {"bmp/g/pal8-0.bmp", "127x64 RGB"},
    {"bmp/g/pal8.bmp", "127x64 RGB"},
    {"bmp/g/pal8gs.bmp", "127x64 RGB"},
    {"bmp/g/pal8nonsquare.bmp", "127x32 RGB"},
    {"bmp/g/pal8os2.bmp", "error: Unsupported bitmap pal8os2.bmp: info header of 12 bytes (OS/2 bitmaps are not supported)"},
    {"bmp/g/pal8rle.bmp", "error: Unsupported bitmap pal8rle.bmp: run-length compression"},
    {"bmp/g/pal8topdown.bmp", "127x64 RGB"},
    {"bmp/g/pal8v4.bmp", "127x64 RGB"},
    {"bmp/g/pal8v5.bmp", "127x64 RGB"},
    {"bmp/g/pal8w124.bmp", "124x61 RGB"},
    {"bmp/g/pal8w125.bmp", "125x62 RGB"},
    {"bmp/g/pal8w126.bmp", "126x63 RGB"},
    {"bmp/g/rgb16-565.bmp", "error: Unsupported bitmap rgb16-565.bmp: 16 bits per pixel"},
    {"bmp/g/rgb16-565pal.bmp", "error: Unsupported bitmap rgb16-565pal.bmp: 16 bits per pixel"},
    {"bmp/g/rgb16.bmp", "error: Unsupported bitmap rgb16.bmp: 16 bits per pixel"},
    {"bmp/g/rgb16bfdef.bmp", "error: Unsupported bitmap rgb16bfdef.bmp: 16 bits per pixel"},
    {"bmp/g/rgb24.bmp", "127x64 RGB"},
    {"bmp/g/rgb24pal.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/rgb24.bmp"},
    {"bmp/g/rgb32.bmp", "127x64 RGB"},
    {"bmp/g/rgb32bf.bmp", "127x64 RGB"},
    {"bmp/g/rgb32bfdef.bmp", "127x64 RGB"},
    // Questionable BMP files.
    {"bmp/q/pal1huffmsb.bmp", "error: Unsupported bitmap pal1huffmsb.bmp: Huffman compression"},
    {"bmp/q/pal1p1.bmp", "127x64 RGB"},
    {"bmp/q/pal2.bmp", "error: Unsupported bitmap pal2.bmp: 2 bits per pixel"},
    {"bmp/q/pal2color.bmp", "error: Unsupported bitmap pal2color.bmp: 2 bits per pixel"},
    {"bmp/q/pal4rlecut.bmp", "error: Unsupported bitmap pal4rlecut.bmp: run-length compression"},
    {"bmp/q/pal4rletrns.bmp", "error: Unsupported bitmap pal4rletrns.bmp: run-length compression"},
    {"bmp/q/pal8offs.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal8.bmp"},
    {"bmp/q/pal8os2-hs.bmp", "error: Unsupported bitmap pal8os2-hs.bmp: info header of 12 bytes (OS/2 bitmaps are not supported)"},
    {"bmp/q/pal8os2-sz.bmp", "error: Unsupported bitmap pal8os2-sz.bmp: info header of 12 bytes (OS/2 bitmaps are not supported)"},
    {"bmp/q/pal8os2sp.bmp", "error: Unsupported bitmap pal8os2sp.bmp: info header of 12 bytes (OS/2 bitmaps are not supported)"},
    {"bmp/q/pal8os2v2-16.bmp", "error: Unsupported bitmap pal8os2v2-16.bmp: info header of 16 bytes (OS/2 bitmaps are not supported)"},
    {"bmp/q/pal8os2v2-40sz.bmp", "127x64 RGB"},
    {"bmp/q/pal8os2v2-sz.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal8.bmp"},
    {"bmp/q/pal8os2v2.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal8.bmp"},
    {"bmp/q/pal8oversizepal.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal8.bmp"},
    {"bmp/q/pal8rlecut.bmp", "error: Unsupported bitmap pal8rlecut.bmp: run-length compression"},
    {"bmp/q/pal8rletrns.bmp", "error: Unsupported bitmap pal8rletrns.bmp: run-length compression"},
    {"bmp/q/rgb16-231.bmp", "error: Unsupported bitmap rgb16-231.bmp: 16 bits per pixel"},
    {"bmp/q/rgb16-3103.bmp", "error: Unsupported bitmap rgb16-3103.bmp: 16 bits per pixel"},
    {"bmp/q/rgb16faketrns.bmp", "error: Unsupported bitmap rgb16faketrns.bmp: 16 bits per pixel"},
    {"bmp/q/rgb24jpeg.bmp", "error: Unsupported bitmap rgb24jpeg.bmp: embedded JPEG data"},
    {"bmp/q/rgb24largepal.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/rgb24.bmp"},
    {"bmp/q/rgb24lprof.bmp", "127x64 RGB"},
    {"bmp/q/rgb24png.bmp", "error: Unsupported bitmap rgb24png.bmp: embedded PNG data"},
    {"bmp/q/rgb24prof.bmp", "127x64 RGB"},
    {"bmp/q/rgb24prof2.bmp", "127x64 RGB"},
    {"bmp/q/rgb24rle24.bmp", "error: Unsupported bitmap rgb24rle24.bmp: run-length compression"},
    {"bmp/q/rgb32-111110.bmp", "error: Unsupported bitmap rgb32-111110.bmp: bit fields other than 8 bits a channel"},
    {"bmp/q/rgb32-7187.bmp", "error: Unsupported bitmap rgb32-7187.bmp: bit fields other than 8 bits a channel"},
    {"bmp/q/rgb32-xbgr.bmp", "127x64 RGB"},
    {"bmp/q/rgb32fakealpha.bmp", "127x64 RGB"},
    {"bmp/q/rgb32h52.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/rgb32bfdef.bmp"},
    {"bmp/q/rgba16-1924.bmp", "error: Unsupported bitmap rgba16-1924.bmp: 16 bits per pixel"},
    {"bmp/q/rgba16-4444.bmp", "error: Unsupported bitmap rgba16-4444.bmp: 16 bits per pixel"},
    {"bmp/q/rgba16-5551.bmp", "error: Unsupported bitmap rgba16-5551.bmp: 16 bits per pixel"},
    {"bmp/q/rgba32-1.bmp", "127x64 RGBA"},
    {"bmp/q/rgba32-1010102.bmp", "error: Unsupported bitmap rgba32-1010102.bmp: bit fields other than 8 bits a channel"},
    {"bmp/q/rgba32-2.bmp", "127x64 RGBA"},
    {"bmp/q/rgba32-61754.bmp", "error: Unsupported bitmap rgba32-61754.bmp: bit fields other than 8 bits a channel"},
    {"bmp/q/rgba32-81284.bmp", "error: Unsupported bitmap rgba32-81284.bmp: bit fields other than 8 bits a channel"},
    {"bmp/q/rgba32abf.bmp", "error: Unsupported bitmap rgba32abf.bmp: compression method 6"},
    {"bmp/q/rgba32h56.bmp", "127x64 RGBA", TYardstick::Sibling, "bmp/q/rgba32-1.bmp"},
    {"bmp/q/rgba64.bmp", "error: Unsupported bitmap rgba64.bmp: 64 bits per pixel"},
    // Broken BMP files.
    {"bmp/b/badbitcount.bmp", "error: Unsupported bitmap badbitcount.bmp: 30000 bits per pixel"},
    {"bmp/b/badbitssize.bmp", "127x64 RGB"},
    {"bmp/b/baddens1.bmp", "127x64 RGB"},
    {"bmp/b/baddens2.bmp", "127x64 RGB"},
    {"bmp/b/badfilesize.bmp", "127x64 RGB"},
    {"bmp/b/badheadersize.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal1.bmp"},
    {"bmp/b/badpalettesize.bmp", "error: Error reading palette"},
    // The planes field is not read: the file is pal1.bmp with 30000 planes.
    {"bmp/b/badplanes.bmp", "127x64 RGB", TYardstick::Sibling, "bmp/g/pal1.bmp"},
    {"bmp/b/badrle.bmp", "error: Unsupported bitmap badrle.bmp: run-length compression"},
    {"bmp/b/badrle4.bmp", "error: Unsupported bitmap badrle4.bmp: run-length compression"},
    {"bmp/b/badrle4bis.bmp", "error: Unsupported bitmap badrle4bis.bmp: run-length compression"},
    {"bmp/b/badrle4ter.bmp", "error: Unsupported bitmap badrle4ter.bmp: run-length compression"},
    {"bmp/b/badrlebis.bmp", "error: Unsupported bitmap badrlebis.bmp: run-length compression"},
    {"bmp/b/badrleter.bmp", "error: Unsupported bitmap badrleter.bmp: run-length compression"},
    {"bmp/b/badwidth.bmp", "error: Unsupported bitmap badwidth.bmp: width -127 and height 64 make no picture"},
    {"bmp/b/pal8badindex.bmp", "error: Unsupported bitmap pal8badindex.bmp: a colour index lies beyond the colour table"},
    {"bmp/b/reallybig.bmp", "error: Unsupported bitmap reallybig.bmp: the picture is wider or taller than 65535 pixels"},
    {"bmp/b/rgb16-880.bmp", "error: Unsupported bitmap rgb16-880.bmp: 16 bits per pixel"},
    {"bmp/b/rletopdown.bmp", "error: Unsupported bitmap rletopdown.bmp: run-length compression"},
    {"bmp/b/shortfile.bmp", "error: Error reading bitmap data"},
    // TGA files.
    {"tga/b5-attrib.tga", "error: Couldn't load \"b5-attrib.tga\". Only 24 and 32 bit TGA files supported."},
    {"tga/b5-cmap.tga", "error: Couldn't load \"b5-cmap.tga\". Only 24 and 32bit TGA supported."},
    {"tga/b5-noattrib.tga", "error: Couldn't load \"b5-noattrib.tga\". Only 24 and 32 bit TGA files supported."},
    {"tga/b5-unused-cmap.tga", "error: Couldn't load \"b5-unused-cmap.tga\". Colormapped TGA files not supported."},
    {"tga/bottom_left.tga", "75x70 RGBA"},
    {"tga/bottom_right.tga", "75x70 RGBA", TYardstick::Mirrored},
    {"tga/cbw8.tga", "error: Couldn't load \"cbw8.tga\". Only 24 and 32bit TGA supported."},
    {"tga/ccm8.tga", "error: Couldn't load \"ccm8.tga\". Only 24 and 32bit TGA supported."},
    {"tga/cmap_offset.tga", "error: Couldn't load \"cmap_offset.tga\". Only 24 and 32bit TGA supported."},
    {"tga/ctc24.tga", "128x128 RGB"},
    {"tga/top_left.tga", "75x70 RGBA"},
    {"tga/top_right.tga", "75x70 RGBA", TYardstick::Mirrored},
    {"tga/ubw8.tga", "error: Couldn't load \"ubw8.tga\". Only 24 and 32bit TGA supported."},
    {"tga/ucm8.tga", "error: Couldn't load \"ucm8.tga\". Only 24 and 32bit TGA supported."},
    {"tga/utc16.tga", "error: Couldn't load \"utc16.tga\". Only 24 and 32 bit TGA files supported."},
    {"tga/utc24.tga", "128x128 RGB"},
    {"tga/utc32.tga", "128x128 RGBA"},
    // JPEG files.
    {"jpg/exif-xmp-metadata.jpg", "5x5 RGBA"},
    {"jpg/iptc.jpg", "64x48 RGBA"},
    {"jpg/oss-fuzz-36829.jpeg", "error: not a BMP, JPEG or TGA file"},
    {"jpg/portrait_2.jpg", "113x150 RGBA"},
    {"jpg/progressive-3.jpg", "650x470 RGBA"},
    {"jpg/progressive-cat.jpg", "320x240 RGBA"},
    // The images beside the 3DS models.
    {"3ds/CWALL02.jpg", "800x446 RGBA"},
    {"3ds/IMAGE1.jpg", "400x300 RGBA"},
    {"3ds/IMAGE2.jpg", "800x608 RGBA"},
    {"3ds/jeep1.jpg", "512x512 RGBA"},
    {"3ds/m_rifl.bmp", "256x256 RGB"},
    {"3ds/mp5sil.bmp", "256x256 RGB"},
};

// For "data/bmp/g/pal1.bmp" this gives "data/bmp/g" and Leaf gives "pal1.bmp". A path without a
// slash comes back whole from both: rfind then returns npos, which means "to the end" here and
// wraps to 0 when Leaf adds 1.
std::string Folder(const std::string& Path) { return Path.substr(0, Path.rfind('/')); }
std::string Leaf(const std::string& Path) { return Path.substr(Path.rfind('/') + 1); }

// Our reader's picture of the file, without GL.
TDecodedImage DecodeOurs(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  // The last four characters, so ".bmp" and ".tga" keep their dot while a ".jpeg" name yields
  // "jpeg". The path must have at least four characters, or the subtraction wraps and substr
  // throws.
  std::string Tail = Path.substr(Path.size() - 4);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& C : Tail) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  if (Tail == ".bmp") return DecodeBmp(Bytes.data(), Bytes.size()).Image;
  if (Tail == ".tga") return DecodeTga(Bytes.data(), Bytes.size()).Image;
  // Whatever is neither ".bmp" nor ".tga" counts as JPEG, which covers both spellings of that
  // extension. Failure and Reason are dropped in all three branches, so the caller must already
  // know that the file loads.
  return DecodeJpeg(Bytes.data(), Bytes.size()).Image;
}

// The largest difference between our picture (rows bottom-up) and stb's (rows top-down,
// RGBA), over our channels; mirrored compares each row against stb's reversed row.
int LargestDifference(const TDecodedImage& Ours, const TYardstickImage& Stb, bool Mirrored) {
  // Both pictures must have the same size, which the caller asserts first: the loops run over our
  // sides and index stb's pixels with them. Zero means that every compared byte is equal.
  int Worst = 0;
  for (int Y = 0; Y < Ours.Height; ++Y)
    for (int X = 0; X < Ours.Width; ++X) {
      // In a mirrored picture 75 pixels wide, our column 0 meets stb's column 74 and our column 74
      // meets its column 0.
      const int StbX = Mirrored ? Ours.Width - 1 - X : X;
      const uint8_t* O = &Ours.Pixels[(size_t(Y) * Ours.Width + X) * Ours.Channels];
      // Our row 0 is the bottom one, so in a picture 70 rows high it meets stb's row 69. The step
      // is 4 bytes whatever our channel count, as stb's pixels are RGBA throughout.
      const uint8_t* S = &Stb.Pixels[(size_t(Ours.Height - 1 - Y) * Stb.Width + StbX) * 4];
      // With three channels the loop ends before stb's alpha. The bytes are promoted to int before
      // the subtraction, so 10 against 250 counts as 240 instead of wrapping.
      for (int C = 0; C < Ours.Channels; ++C) Worst = std::max(Worst, std::abs(O[C] - S[C]));
    }
  return Worst;
}

// A power of two has a single bit set, which N - 1 clears: 128 & 127 is 0, but 127 & 126 is 126.
// Zero would pass the bit test, hence the check that N is positive.
bool IsPowerOfTwo(int N) { return N > 0 && (N & (N - 1)) == 0; }

// The GL fixture under a name of its own, so that these tests form one suite and can be filtered
// by it.
class RealImageFiles : public GLTest {};

}  // namespace

// Takes each row through up to three stages: the printed line and message box, the pixels against
// stb_image, and the texture read back from GL. A refused file ends after the first. The EXPECT
// checks let the loop go on to the next row, while a failed ASSERT ends the whole test and leaves
// the later rows unchecked.
TEST_F(RealImageFiles, EveryFileLoadsRightOrIsRefusedClearly) {
  ORRERY_SKIP_WITHOUT_TESTDATA();
  const std::string Data = TestDataDir();
  for (const TRealFile& File : RealFiles) {
    SCOPED_TRACE(File.Path);
    const std::string Path = Data + "/" + File.Path;
    // From inside the file's folder the file can be opened by its bare name, which is how the
    // expected messages quote it wherever the test data lies. Path is used again after the change
    // of folder, so Data has to be an absolute path.
    TScopedWorkingDir Cwd(Folder(Path));
    std::ostringstream Line;
    // A new recorder for each row, so the count below concerns this file alone.
    TRecordingMessageBox Box;
    const bool Loaded = DescribeImageFile(Leaf(Path), Line);
    EXPECT_EQ(Line.str(), Leaf(Path) + ": " + File.Line + "\n");
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // "error:".
    EXPECT_EQ(Loaded, std::string(File.Line).rfind("error:", 0) != 0);
    // Compares two truth values: a refusal goes with exactly one recorded message. The exception
    // is the file that is recognised as none of the three formats, whose row expects the error
    // line without that one message.
    EXPECT_EQ(Box.Messages.size() == 1, std::string(File.Line).find("error: ") == 0 &&
                                            std::string(File.Line) != "error: not a BMP, JPEG or TGA file");
    if (!Loaded) continue;

    // The picture, against an independent decoder. JPEG decoders may differ by rounding.
    const std::vector<uint8_t> Bytes = ReadFileBytes(Path);
    const TDecodedImage Ours = DecodeOurs(Path, Bytes);
    const TYardstickImage Stb =
        DecodeWithStb(File.Yardstick == TYardstick::Sibling ? ReadFileBytes(Data + "/" + File.Sibling) : Bytes);
    // This and the two size checks must be ASSERTs, since LargestDifference would otherwise index
    // pixels that stb_image never delivered.
    ASSERT_TRUE(Stb.Loaded) << Stb.Failure;
    ASSERT_EQ(Stb.Width, Ours.Width);
    ASSERT_EQ(Stb.Height, Ours.Height);
    // Picks out the rows that get the tolerance. The RGBA bitmaps and TGA files also have four
    // channels, but their paths lack ".jpg", so they must match exactly.
    const bool Jpeg = Ours.Channels == 4 && std::string(File.Path).find(".jpg") != std::string::npos;
    // For a JPEG, a channel of 100 against 104 passes and 100 against 105 fails.
    EXPECT_LE(LargestDifference(Ours, Stb, File.Yardstick == TYardstick::Mirrored), Jpeg ? 4 : 0);

    // What GL holds is what the reader delivered (GLU rescales other sizes).
    if (IsPowerOfTwo(Ours.Width) && IsPowerOfTwo(Ours.Height)) {
      // Sizes such as 128x128, 256x256 and 512x512 get here; 127x64 does not, as both sides have
      // to qualify.
      GLuint Texture = 0;
      ASSERT_TRUE(LoadTexture(Leaf(Path), Texture, false));
      // The format follows the channel count so that the bytes read back are laid out like the
      // reader's. The copy turns the pixel buffer into the vector type that the comparison needs.
      EXPECT_EQ(ReadBackTexture(Texture, Ours.Channels == 4 ? GL_RGBA : GL_RGB), std::vector<uint8_t>(Ours.Pixels.begin(), Ours.Pixels.end()));
      GL.glDeleteTextures(1, &Texture);
    }
  }
}

// Checks the opposite direction to the test above, from the folders to the table, so that a file
// added without a row cannot go unnoticed.
TEST_F(RealImageFiles, TheTableCoversEveryImageFile) {
  ORRERY_SKIP_WITHOUT_TESTDATA();
  std::set<std::string> Listed;
  for (const TRealFile& File : RealFiles) Listed.insert(File.Path);
  // Only these folders are listed, without descending into subfolders. Rows for a new folder would
  // be tested above, but its files would not be checked for missing rows until it is named here.
  for (const char* Dir : {"bmp/g", "bmp/q", "bmp/b", "tga", "jpg", "3ds"}) {
    DIR* Handle = opendir((TestDataDir() + "/" + Dir).c_str());
    ASSERT_NE(Handle, nullptr) << Dir;
    while (const dirent* Entry = readdir(Handle)) {
      const std::string Name = Entry->d_name;
      // Passes over "." and "..", hidden files, and names containing ".3", such as the .3ds models
      // that lie beside their images.
      if (Name[0] == '.' || Name.find(".3") != std::string::npos) continue;
      // An EXPECT, so one run names every unlisted file and the loop still reaches closedir.
      EXPECT_TRUE(Listed.count(std::string(Dir) + "/" + Name)) << Dir << "/" << Name << " is not in the table";
    }
    closedir(Handle);
  }
}

// The table expects this same file to be turned away as no known format. Here its bytes go
// straight to DecodeJpeg, which shows what the reader itself makes of them.
TEST_F(RealImageFiles, TheMalformedJpegFailsToDecodeWithLibjpegsReason) {
  ORRERY_SKIP_WITHOUT_TESTDATA();
  const auto Bytes = ReadFileBytes(TestDataDir() + "/jpg/oss-fuzz-36829.jpeg");
  // Its header claims 3 x 62728 pixels: taller than a texture may be, so refused from the
  // header; with room for that height, libjpeg gets to decode it and fails.
  const TJpegResult Refused = DecodeJpeg(Bytes.data(), Bytes.size());
  // The failure kind separates the two refusals: Unsupported when the limits stop the file, Decode
  // when libjpeg gives up on it.
  EXPECT_EQ(Refused.Failure, TJpegFailure::Unsupported);
  EXPECT_NE(Refused.Reason.find("16384"), std::string::npos) << Refused.Reason;
  // Only the side limit is raised. The default pixel limit can stay, because 3 x 62728 is 188184
  // pixels, far below 16777216.
  TImageLimits Roomy;
  Roomy.MaxSide = 65535;
  const TJpegResult Result = DecodeJpeg(Bytes.data(), Bytes.size(), Roomy);
  EXPECT_EQ(Result.Failure, TJpegFailure::Decode);
  EXPECT_FALSE(Result.Reason.empty());
  // A decode that fails part of the way must not hand over a partly filled picture.
  EXPECT_TRUE(Result.Image.Pixels.empty());
}
