// The room images' decoder: BMP files of every kind the room takes, written byte by byte
// here, come out as packed red-green-blue rows, bottom row first; bad files raise an error
// naming the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/LittleEndian.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "tests/support/TestSupport.h"
#include "image/RoomBitmap.h"

namespace {

struct TRgb {
  uint8_t R, G, B;
  bool operator==(const TRgb& O) const { return R == O.R && G == O.G && B == O.B; }
};

// A 3 x 2 image, top row first, with six distinct colours.
const TRgb Image[2][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}},
};
constexpr int ImageWidth = 3, ImageHeight = 2;

// A BITMAPINFOHEADER bitmap of Image at BitsPerPixel 8, 24 or 32, rows bottom-up (or
// top-down with TopDown), rows padded to four bytes.
std::vector<uint8_t> MakeBmp(int BitsPerPixel, bool TopDown = false) {
  const int PaletteEntries = BitsPerPixel == 8 ? 6 : 0;
  const int RowBytes = ((ImageWidth * BitsPerPixel + 31) / 32) * 4;
  const uint32_t PixelOffset = 14 + 40 + PaletteEntries * 4;
  const uint32_t FileSize = PixelOffset + RowBytes * ImageHeight;

  std::vector<uint8_t> B;
  B.push_back('B');
  B.push_back('M');
  AppendLittle32(B, FileSize);
  AppendLittle32(B, 0);
  AppendLittle32(B, PixelOffset);
  AppendLittle32(B, 40);
  AppendLittle32(B, ImageWidth);
  AppendLittle32(B, static_cast<uint32_t>(TopDown ? -ImageHeight : ImageHeight));
  AppendLittle16(B, 1);
  AppendLittle16(B, BitsPerPixel);
  AppendLittle32(B, 0);  // BI_RGB
  AppendLittle32(B, RowBytes * ImageHeight);
  AppendLittle32(B, 2835);
  AppendLittle32(B, 2835);
  AppendLittle32(B, PaletteEntries);
  AppendLittle32(B, 0);
  for (int Y = 0; Y < ImageHeight && PaletteEntries; ++Y)
    for (int X = 0; X < ImageWidth; ++X) {
      const TRgb& C = Image[Y][X];
      B.insert(B.end(), {C.B, C.G, C.R, 0});
    }
  for (int Row = 0; Row < ImageHeight; ++Row) {
    const int Y = TopDown ? Row : ImageHeight - 1 - Row;
    const size_t Start = B.size();
    for (int X = 0; X < ImageWidth; ++X) {
      const TRgb& C = Image[Y][X];
      if (BitsPerPixel == 8) B.push_back(static_cast<uint8_t>(Y * ImageWidth + X));
      else B.insert(B.end(), {C.B, C.G, C.R});
      if (BitsPerPixel == 32) B.push_back(0);
    }
    while (B.size() - Start < static_cast<size_t>(RowBytes)) B.push_back(0xEE);  // padding
  }
  return B;
}

void ExpectImage(const TDecodedImage& Bitmap) {
  ASSERT_EQ(Bitmap.Width, ImageWidth);
  ASSERT_EQ(Bitmap.Height, ImageHeight);
  ASSERT_EQ(Bitmap.Channels, 3);
  ASSERT_EQ(Bitmap.Pixels.size(), size_t(3 * ImageWidth * ImageHeight));
  for (int Y = 0; Y < ImageHeight; ++Y)
    for (int X = 0; X < ImageWidth; ++X) {
      const uint8_t* P = &Bitmap.Pixels[3 * ((ImageHeight - 1 - Y) * ImageWidth + X)];
      const TRgb Got{P[0], P[1], P[2]};
      EXPECT_EQ(Got, Image[Y][X]) << "pixel (" << X << ", " << Y << ") is " << int(Got.R) << ","
                                  << int(Got.G) << "," << int(Got.B);
    }
}

struct TDepthCase {
  const char* Name;
  int BitsPerPixel;
  bool TopDown;
};

class BitmapDepth : public ::testing::TestWithParam<TDepthCase> {};

TEST_P(BitmapDepth, DecodesToBottomRowFirstRedGreenBlue) {
  const TDepthCase& Case = GetParam();
  TTempDir Dir;
  Dir.Write("image.bmp", MakeBmp(Case.BitsPerPixel, Case.TopDown));
  ExpectImage(DecodeRoomBitmap(Dir.File("image.bmp")));
}

TEST_P(BitmapDepth, DecodesFromMemoryAlike) {
  const TDepthCase& Case = GetParam();
  const std::vector<uint8_t> Bytes = MakeBmp(Case.BitsPerPixel, Case.TopDown);
  ExpectImage(DecodeRoomBitmapFromMemory(Bytes.data(), Bytes.size(), "image.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepth,
                         ::testing::Values(TDepthCase{"Bits24", 24, false},
                                           TDepthCase{"Bits24TopDown", 24, true},
                                           TDepthCase{"Palette8", 8, false},
                                           TDepthCase{"Bits32", 32, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every further kind the room takes, each a tiny file with the colours it must give.
struct TKindCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  int Width, Height;
  std::vector<uint8_t> Rgb;  // bottom row first
};

// A bitmap: the file header, an info header of InfoSize bytes (12: OS/2's), then Extra (masks
// and colour table) and the rows as given.
std::vector<uint8_t> Bitmap(uint32_t InfoSize, int Width, int Height, int Bits, uint32_t Compression,
                            const std::vector<uint8_t>& Extra, const std::vector<uint8_t>& Rows,
                            uint32_t ColorsUsed = 0) {
  std::vector<uint8_t> B = {'B', 'M'};
  const uint32_t Offset = 14 + InfoSize + static_cast<uint32_t>(Extra.size());
  AppendLittle32(B, Offset + static_cast<uint32_t>(Rows.size()));
  AppendLittle32(B, 0);
  AppendLittle32(B, Offset);
  AppendLittle32(B, InfoSize);
  if (InfoSize == 12) {
    AppendLittle16(B, Width);
    AppendLittle16(B, Height);
    AppendLittle16(B, 1);
    AppendLittle16(B, Bits);
  } else {
    AppendLittle32(B, Width);
    AppendLittle32(B, static_cast<uint32_t>(Height));
    AppendLittle16(B, 1);
    AppendLittle16(B, Bits);
    AppendLittle32(B, Compression);
    AppendLittle32(B, static_cast<uint32_t>(Rows.size()));
    AppendLittle32(B, 2835);
    AppendLittle32(B, 2835);
    AppendLittle32(B, ColorsUsed);
    AppendLittle32(B, 0);
  }
  B.insert(B.end(), Extra.begin(), Extra.end());
  B.insert(B.end(), Rows.begin(), Rows.end());
  return B;
}

std::vector<uint8_t> Masks(uint32_t Red, uint32_t Green, uint32_t Blue) {
  std::vector<uint8_t> B;
  for (uint32_t Mask : {Red, Green, Blue}) AppendLittle32(B, Mask);
  return B;
}

// Colour table entries are blue, green, red and an unused byte: {0, 0, 7, 0} below is red 7.
const std::vector<uint8_t> Table4 = {0, 0, 7, 0, 0, 9, 0, 0, 11, 0, 0, 0, 5, 6, 7, 0};
const std::vector<uint8_t> RleTable = Table4;  // four entries

const TKindCase KindCases[] = {
    // OS/2: 3-byte table entries, 16-bit sides.
    {"Os2OneBit", Bitmap(12, 2, 1, 1, 0, {10, 20, 30, 1, 2, 3}, {0x80, 0, 0, 0}), 2, 1, {3, 2, 1, 30, 20, 10}},
    {"TwoBits", Bitmap(40, 3, 1, 2, 0, Table4, {0xC8, 0, 0, 0}), 3, 1, {7, 6, 5, 7, 0, 0, 0, 0, 11}},
    // Five bits a channel scale to 255 rounded down: 20 is 164 (repeating its bits would give 165).
    {"Sixteen555", Bitmap(40, 2, 1, 16, 0, {}, {0xFF, 0x7F, 0x94, 0x52}), 2, 1, {255, 255, 255, 164, 164, 164}},
    {"Fifteen", Bitmap(40, 1, 1, 15, 0, {}, {0x94, 0x52, 0, 0}), 1, 1, {164, 164, 164}},
    {"Sixteen565", Bitmap(40, 3, 1, 16, 3, Masks(0xF800, 0x07E0, 0x001F), {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0, 0}), 3, 1,
     {255, 0, 0, 0, 255, 0, 0, 4, 0}},
    {"ThirtyTwoRgbaFields", Bitmap(40, 1, 1, 32, 3, Masks(0xFF000000, 0xFF0000, 0xFF00), {0x44, 0x33, 0x22, 0x11}), 1, 1,
     {0x11, 0x22, 0x33}},
    {"TwentyFourRedFirst", Bitmap(40, 1, 1, 24, 3, Masks(0xFF, 0xFF00, 0xFF0000), {10, 20, 30, 0}), 1, 1, {10, 20, 30}},
    // A run of two, an end of line, three indices as they stand (padded to a word), the end.
    {"Rle8", Bitmap(40, 4, 2, 8, 1, RleTable, {2, 1, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1}, 4), 4, 2,
     {0, 9, 0, 0, 9, 0, 7, 0, 0, 7, 0, 0, 0, 0, 11, 7, 0, 0, 0, 9, 0, 7, 0, 0}},
    // A delta one right and one up, then a pixel; the rest stays index 0.
    {"Rle8Delta", Bitmap(40, 2, 2, 8, 1, RleTable, {0, 2, 1, 1, 1, 2, 0, 1}, 4), 2, 2, {7, 0, 0, 7, 0, 0, 7, 0, 0, 0, 0, 11}},
    // Two indices a byte: a run of three alternating 1 and 2; an end of line; three as they stand.
    {"Rle4", Bitmap(40, 3, 2, 4, 2, RleTable, {3, 0x12, 0, 0, 0, 3, 0x23, 0x10, 0, 1}, 4), 3, 2,
     {0, 9, 0, 0, 0, 11, 0, 9, 0, 0, 0, 11, 7, 6, 5, 0, 9, 0}},
    // An index the table does not hold has no colour: black.
    {"Rle8BeyondTheTable", Bitmap(40, 1, 1, 8, 1, {1, 2, 3, 0}, {1, 5, 0, 1}, 1), 1, 1, {0, 0, 0}},
};

class RoomBitmapKind : public ::testing::TestWithParam<TKindCase> {};

TEST_P(RoomBitmapKind, GivesItsColours) {
  const TKindCase& Case = GetParam();
  TDecodedImage Image;
  ASSERT_NO_THROW(Image = DecodeRoomBitmapFromMemory(Case.Bytes.data(), Case.Bytes.size(), "wallpaper.bmp"));
  EXPECT_EQ(Image.Width, Case.Width);
  EXPECT_EQ(Image.Height, Case.Height);
  EXPECT_EQ(Image.Channels, 3);
  EXPECT_EQ(std::vector<uint8_t>(Image.Pixels.begin(), Image.Pixels.end()), Case.Rgb);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoomBitmapKind, ::testing::ValuesIn(KindCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Header fields a plain reader has no need of: a pixel-data offset pointing inside the
// headers (the rows are where a plain file keeps them, after the headers and the colour
// table) and the planes field. These files decode like the plain ones.
struct THeaderFieldCase {
  const char* Name;
  int BitsPerPixel;
  size_t At;  // the field patched
  uint32_t Value;
  int Size;   // bytes
};

std::vector<uint8_t> Patched(const THeaderFieldCase& Case) {
  std::vector<uint8_t> B = MakeBmp(Case.BitsPerPixel);
  for (int I = 0; I < Case.Size; ++I) B[Case.At + I] = static_cast<uint8_t>(Case.Value >> (8 * I));
  return B;
}

class BitmapHeaderField : public ::testing::TestWithParam<THeaderFieldCase> {};

TEST_P(BitmapHeaderField, DoesNotStopTheDecode) {
  TTempDir Dir;
  Dir.Write("wallpaper.bmp", Patched(GetParam()));
  ExpectImage(DecodeRoomBitmap(Dir.File("wallpaper.bmp")));
  const std::vector<uint8_t> Bytes = Patched(GetParam());
  ExpectImage(DecodeRoomBitmapFromMemory(Bytes.data(), Bytes.size(), "wallpaper.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Fields, BitmapHeaderField,
                         ::testing::Values(THeaderFieldCase{"Offset0", 24, 10, 0, 4},
                                           THeaderFieldCase{"OffsetInsideTheInfoHeader", 24, 10, 30, 4},
                                           THeaderFieldCase{"Offset0WithATable", 8, 10, 0, 4},
                                           THeaderFieldCase{"OffsetInsideTheTable", 8, 10, 60, 4},
                                           THeaderFieldCase{"Planes0", 24, 26, 0, 2},
                                           THeaderFieldCase{"Planes30000", 24, 26, 30000, 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Each bad file must raise EOrreryError whose text names the file. A FIFO is refused
// without waiting for a writer, a file larger than any picture unread.
struct TBadCase {
  const char* Name;
  std::vector<uint8_t> (*Make)();           // the file's bytes
  void (*MakeAt)(const std::string& Path);  // or what stands at its name (neither: nothing)
  const char* Says = "";                    // part of the message
};

std::vector<uint8_t> Truncated() {
  std::vector<uint8_t> B = MakeBmp(24);
  B.resize(14 + 40 + 4);  // header complete, most pixel rows missing
  return B;
}
std::vector<uint8_t> HeaderOnly() {
  std::vector<uint8_t> B = MakeBmp(24);
  B.resize(20);
  return B;
}
std::vector<uint8_t> NotABitmap() {
  const std::string Text = "GIF89a is not a bitmap at all";
  return std::vector<uint8_t>(Text.begin(), Text.end());
}
std::vector<uint8_t> Empty() { return {}; }
// Run-length rows may stand for any number of pixels; a picture of more than 4096 x 4096
// (the most a texture reader decodes) is refused before anything is allocated for it.
std::vector<uint8_t> CompressedBeyondTheLimit() {
  std::vector<uint8_t> B = MakeBmp(8);
  const uint32_t Fields[][2] = {{18, 4097}, {22, 4096}, {30, 1}};  // width, height, RLE8
  for (const auto& Field : Fields)
    for (int I = 0; I < 4; ++I) B[Field[0] + I] = static_cast<uint8_t>(Field[1] >> (8 * I));
  B.resize(14 + 40 + 6 * 4);
  B.insert(B.end(), {0, 1});  // end of bitmap: every pixel index 0
  return B;
}
// Run-length data that ends before its end-of-bitmap code.
std::vector<uint8_t> RunLengthsCutShort() { return Bitmap(40, 2, 2, 8, 1, RleTable, {2, 1, 0, 0}, 4); }
// Rows taken from after the headers still have to fit the file.
std::vector<uint8_t> Offset0AndTruncated() {
  std::vector<uint8_t> B = Truncated();
  for (int I = 10; I < 14; ++I) B[I] = 0;
  return B;
}

class BadBitmap : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadBitmap, RaisesAnErrorNamingTheFile) {
  const TBadCase& Case = GetParam();
  TTempDir Dir;
  const std::string Path = Dir.File("wallpaper.bmp");
  if (Case.Make) Dir.Write("wallpaper.bmp", Case.Make());
  if (Case.MakeAt) Case.MakeAt(Path);
  std::string Message;
  EXPECT_TRUE(ReturnsWithoutAWriter(Path, [&] {
    try {
      DecodeRoomBitmap(Path);
    } catch (const EOrreryError& Error) {
      Message = Error.what();
    }
  })) << "the decoder waited for a writer";
  EXPECT_NE(Message, "") << "no error raised";
  EXPECT_NE(Message.find("\"" + Path + "\""), std::string::npos) << Message;
  EXPECT_NE(Message.find(Case.Says), std::string::npos) << Message;
}

INSTANTIATE_TEST_SUITE_P(Files, BadBitmap,
                         ::testing::Values(TBadCase{"Missing", nullptr, nullptr},
                                           TBadCase{"Truncated", Truncated, nullptr},
                                           TBadCase{"HeaderOnly", HeaderOnly, nullptr},
                                           TBadCase{"NotABitmap", NotABitmap, nullptr},
                                           TBadCase{"Empty", Empty, nullptr},
                                           TBadCase{"Offset0AndTruncated", Offset0AndTruncated, nullptr},
                                           TBadCase{"CompressedBeyondTheLimit", CompressedBeyondTheLimit, nullptr},
                                           TBadCase{"RunLengthsCutShort", RunLengthsCutShort, nullptr, "end-of-bitmap"},
                                           TBadCase{"Fifo", nullptr, [](const std::string& P) { MakeFifo(P); },
                                                    "it is not a regular file"},
                                           TBadCase{"LargerThanAnyPicture", nullptr,
                                                    [](const std::string& P) { MakeSparseFile(P, MaxPictureFileBytes + 1); },
                                                    "it is larger than"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BitmapFromMemory, TruncatedDataNamesTheGivenName) {
  const std::vector<uint8_t> Bytes = Truncated();
  try {
    DecodeRoomBitmapFromMemory(Bytes.data(), Bytes.size(), "parkety.bmp");
    FAIL() << "no error raised";
  } catch (const EOrreryError& Error) {
    EXPECT_NE(std::string(Error.what()).find("parkety.bmp"), std::string::npos) << Error.what();
  }
}

}  // namespace

// A room image wider or taller than the scene shows comes out halved to fit, with a note.
TEST(BitmapFromFile, ARoomImageLargerThanTheSceneShowsIsScaledDown) {
  TTempDir Dir;
  const int Width = 4096, Height = 4;
  std::vector<uint8_t> Rgb(size_t(Width) * Height * 3);
  for (size_t I = 0; I < Rgb.size(); ++I) Rgb[I] = uint8_t(I % 3 == 0 ? 200 : 40);
  WriteBmp24File(Dir.File("wide.bmp"), Width, Height, Rgb.data());
  ::testing::internal::CaptureStderr();
  const TDecodedImage Bitmap = DecodeRoomBitmap(Dir.File("wide.bmp"));
  const std::string Stderr = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Bitmap.Width, 2048);
  EXPECT_EQ(Bitmap.Height, 2);
  ASSERT_EQ(Bitmap.Pixels.size(), 2048u * 3 * 2);
  // Red, green, blue: the red of 200 averaged with itself stays.
  EXPECT_EQ(Bitmap.Pixels[0], 200);
  EXPECT_EQ(Bitmap.Pixels[2], 40);
  EXPECT_NE(Stderr.find("is 4096 x 4 pixels, more than the scene shows: scaled down to 2048 x 2 at load"),
            std::string::npos)
      << Stderr;
}
