// Pictures beyond what a texture can take: every reader refuses them from the sides its file
// claims, before it allocates anything, with a reason that names the limit; progressive JPEG
// files may not spend more than a bounded number of scans. Fixtures come from the project's
// own writers, patched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "render/gl1/PictureUpload.h"
#include "tests/support/HostileJpegs.h"
#include "tests/support/TestSupport.h"
#include "tests/image/TextureFixtures.h"
#include "image/BmpReader.h"
#include "image/ImageLimits.h"
#include "image/JpegReader.h"
#include "image/Textures.h"
#include "image/TgaReader.h"

namespace {

bool Has(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

TEST(PictureLimits, SidesAndPixelsAgainstTheLimits) {
  struct TCase {
    int64_t ContextSide;  // 0: no context
    uint64_t Width, Height;
    const char* Refusal;  // "" when the picture is within the limits
  };
  const TCase Cases[] = {
      {0, 4096, 4096, ""},
      {0, 4097, 4096, "the picture is 4097x4096 pixels, more than the 16777216 pixels a texture may hold"},
      {0, 16384, 1024, ""},
      {0, 16385, 1, "the picture is 16385x1 pixels, wider or taller than the largest texture side of 16384 pixels"},
      {0, 1, 16385, "wider or taller than the largest texture side of 16384 pixels"},
      {0, 65535, 65535, "wider or taller than the largest texture side of 16384 pixels"},
      // A context's own largest side, and the square of a small one as the pixel limit.
      {2048, 2048, 2048, ""},
      {2048, 2049, 8, "wider or taller than the largest texture side of 2048 pixels"},
      {64, 64, 64, ""},
      {64, 65, 1, "largest texture side of 64 pixels"},
      // Beyond the upload's 16-bit sides, whatever the context says.
      {100000, 65535, 1, ""},
      {100000, 65536, 1, "largest texture side of 65535 pixels"},
      {100000, 8192, 4096, "more than the 16777216 pixels"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.ContextSide << ": " << Case.Width << "x" << Case.Height);
    const std::string Refusal = PictureBeyondLimits(Case.Width, Case.Height, ImageLimitsForSide(Case.ContextSide));
    if (*Case.Refusal == 0) {
      EXPECT_EQ(Refusal, "");
    } else {
      EXPECT_TRUE(Has(Refusal, Case.Refusal)) << Refusal;
    }
  }
}

// The limits a reader holds to when it is given none (decoding with no context: the fuzzers,
// the tests, the tools): sides of 16384 and 4096 x 4096 pixels.
TEST(PictureLimits, TheDefaultLimitsAreThoseWithoutAContext) {
  const TImageLimits Default;
  EXPECT_EQ(PictureBeyondLimits(16384, 1024, Default), "");
  EXPECT_EQ(PictureBeyondLimits(4096, 4096, Default), "");
  EXPECT_EQ(PictureBeyondLimits(16385, 1, Default),
            "the picture is 16385x1 pixels, wider or taller than the largest texture side of 16384 pixels");
  EXPECT_EQ(PictureBeyondLimits(4096, 4097, Default),
            "the picture is 4096x4097 pixels, more than the 16777216 pixels a texture may hold");
}

// A real 16 x 16 file whose frame header claims 30000 x 30000, padded to 400 kB so that no
// test of pixels per file byte stops it: refused from its header, nothing decoded.
TEST(PictureLimits, AJpegClaimingGigabytesIsRefusedFromItsHeader) {
  const std::vector<uint8_t> Bytes = JpegClaimingSize(30000, 30000, 400000);
  ASSERT_EQ(Bytes.size(), 400000u);
  const TJpegResult Result = DecodeJpeg(Bytes.data(), Bytes.size());
  EXPECT_EQ(Result.Failure, TJpegFailure::Unsupported);
  EXPECT_EQ(Result.Reason,
            "the picture is 30000x30000 pixels, wider or taller than the largest texture side of 16384 pixels");
  EXPECT_TRUE(Result.Image.Pixels.empty());
}

// Just within the pixel limit a file decodes (libjpeg fills what the short stream lacks);
// one row more is refused.
TEST(PictureLimits, AJpegJustWithinTheLimitLoadsAndOneRowMoreDoesNot) {
  const std::vector<uint8_t> Within = JpegClaimingSize(4096, 4096, 8192);
  const TJpegResult Loaded = DecodeJpeg(Within.data(), Within.size());
  ASSERT_EQ(Loaded.Failure, TJpegFailure::None) << Loaded.Reason;
  EXPECT_EQ(Loaded.Image.Width, 4096);
  EXPECT_EQ(Loaded.Image.Height, 4096);
  const std::vector<uint8_t> Beyond = JpegClaimingSize(4096, 4097, 8192);
  const TJpegResult Refused = DecodeJpeg(Beyond.data(), Beyond.size());
  EXPECT_EQ(Refused.Failure, TJpegFailure::Unsupported);
  EXPECT_EQ(Refused.Reason, "the picture is 4096x4097 pixels, more than the 16777216 pixels a texture may hold");
}

// Repeated scans are legal enough for libjpeg to decode, each a pass over the picture.
TEST(PictureLimits, AProgressiveJpegMayTakeAHundredScansAndNoMore) {
  const std::vector<uint8_t> Most = JpegWithScans(MaxJpegScans);
  ASSERT_EQ(CountJpegScans(Most), MaxJpegScans);
  const TJpegResult Loaded = DecodeJpeg(Most.data(), Most.size());
  EXPECT_EQ(Loaded.Failure, TJpegFailure::None) << Loaded.Reason;
  EXPECT_EQ(Loaded.Image.Width, 16);
  for (int Scans : {MaxJpegScans + 1, 5000}) {
    const std::vector<uint8_t> TooMany = JpegWithScans(Scans);
    ASSERT_EQ(CountJpegScans(TooMany), Scans);
    const TJpegResult Refused = DecodeJpeg(TooMany.data(), TooMany.size());
    EXPECT_EQ(Refused.Failure, TJpegFailure::Unsupported) << Scans;
    EXPECT_EQ(Refused.Reason, "the file has more than 100 scans, the most a picture may take");
    EXPECT_TRUE(Refused.Image.Pixels.empty());
  }
}

// The BMP and TGA readers hold pictures to the same limits (here a context's side of 64).
TEST(PictureLimits, BmpAndTgaPicturesBeyondTheLimitsAreRefused) {
  const TImageLimits Small = ImageLimitsForSide(64);
  for (int Width : {64, 65}) {
    SCOPED_TRACE(Width);
    const std::vector<uint8_t> Bmp = EncodeBmp24(Width, 2, TellingPicture(Width, 2, 3).data());
    const TBmpResult FromBmp = DecodeBmp(Bmp.data(), Bmp.size(), Small);
    std::vector<uint8_t> Tga = TgaHeader(10, Width, 2, 24);
    Append(Tga, {0xFF, 1, 2, 3, uint8_t(0x80 + (Width * 2 - 128 - 1)), 1, 2, 3});  // two runs cover the picture
    const TTgaResult FromTga = DecodeTga(Tga.data(), Tga.size(), Small);
    if (Width == 64) {
      EXPECT_EQ(FromBmp.Failure, TBmpFailure::None) << FromBmp.Reason;
      EXPECT_EQ(FromTga.Failure, TTgaFailure::None) << FromTga.Reason;
    } else {
      EXPECT_EQ(FromBmp.Failure, TBmpFailure::Unsupported);
      EXPECT_TRUE(Has(FromBmp.Reason, "largest texture side of 64 pixels")) << FromBmp.Reason;
      EXPECT_EQ(FromTga.Failure, TTgaFailure::TooLarge);
      EXPECT_TRUE(Has(FromTga.Reason, "largest texture side of 64 pixels")) << FromTga.Reason;
    }
  }
}

// Through the front end the limit is the current context's largest texture side, and each
// reader names it in its own message.
class PictureLimitsUnderGL : public GLTest {};

TEST_F(PictureLimitsUnderGL, TheContextsLargestSideIsTheLimit) {
  GLint Side = 0;
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Side);
  ASSERT_GT(Side, 0);
  ASSERT_LT(Side, 30000) << "the fixture must claim more than the context takes";
  TTempDir Dir;
  TScopedWorkingDir Cwd(Dir.Path());
  Dir.Write("hostile.jpg", JpegClaimingSize(30000, 30000, 400000));
  Dir.Write("scans.jpg", JpegWithScans(MaxJpegScans + 1));
  std::vector<uint8_t> Tga = TgaHeader(10, 4097, 4096, 24);  // 16781312 pixels in 131104 runs
  for (int Run = 0; Run < 131104; ++Run) Append(Tga, {0xFF, 1, 2, 3});
  Dir.Write("big.tga", Tga);
  struct TCase {
    const char* Name;
    std::string Message;
    const char* Caption;
  };
  const std::string Side_ = std::to_string(Side);
  const TCase Cases[] = {
      {"hostile.jpg", "Couldn't load JPG - \"hostile.jpg\": the picture is 30000x30000 pixels, wider or taller than "
                      "the largest texture side of " + Side_ + " pixels", "BMP Unit"},
      {"scans.jpg", "Couldn't load JPG - \"scans.jpg\": the file has more than 100 scans, the most a picture may take",
       "BMP Unit"},
      {"big.tga", "Couldn't load \"big.tga\": the picture is 4097x4096 pixels, more than the 16777216 pixels a "
                  "texture may hold.", "TGA File Error"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingMessageBox Box;
    GLuint Texture = 7;
    EXPECT_FALSE(LoadTexture(Case.Name, Texture, false));
    EXPECT_EQ(Texture, 7u);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].first, Case.Message);
    EXPECT_EQ(Box.Messages[0].second, Case.Caption);
  }
}

}  // namespace
