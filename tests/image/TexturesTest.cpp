// The texture front end with a real GL context: dispatch, messages and captions, the errors
// passed on, the caller's variable, and what GL holds after an upload.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "render/gl1/PictureUpload.h"
#include "tests/support/TestSupport.h"
#include "tests/image/TextureFixtures.h"
#include "image/Textures.h"

namespace {

// Put in the caller's variable before a load; finding it there afterwards shows that LoadTexture
// did not write to it. It is not zero, so a reset to 0 would show as well.
constexpr GLuint Untouched = 0xC0FFEE;

// These helpers encode the telling picture, which is top row first, so a load can be checked
// against that same picture with its rows flipped.
std::vector<uint8_t> Bmp(int W, int H) { return EncodeBmp24(W, H, TellingPicture(W, H, 3).data()); }
std::vector<uint8_t> Tga(int W, int H, int Channels, TTgaOptions Options = {}) {
  return EncodeTga(W, H, Channels, TellingPicture(W, H, Channels).data(), Options);
}
std::vector<uint8_t> Jpeg(int W, int H, int Channels = 3, TJpegOptions Options = {}) {
  return EncodeJpeg(W, H, Channels, TellingPicture(W, H, Channels).data(), Options);
}

// Each fixture: the bytes of one file, written under Name in a fresh working directory.
struct TFailureCase {
  const char* Label;
  std::string Name;
  std::function<std::vector<uint8_t>()> Bytes;  // empty function: no file at all
  // A text that ends in a space is compared as the start of the message only; the forged JPEG
  // needs this because its message goes on after "a file of ".
  std::string Text;
  std::string Caption;
};

// googletest builds a new fixture object for each test, so no test sees the files another one
// wrote to Dir.
class TextureFrontEnd : public GLTest {
 protected:
  TTempDir Dir;
};

}  // namespace

// Each reader words a missing file in its own way, so the message tells which one was picked. Case
// does not matter and exactly four characters count: ".bmp" alone is a match, while "missing.jpeg"
// ends in "jpeg" and a trailing blank shifts the last four to "bmp ". Names shorter than four
// characters, down to the empty one, match nothing and fail without a message.
TEST_F(TextureFrontEnd, DispatchesOnTheLastFourCharactersOnly) {
  TScopedWorkingDir Cwd(Dir.Path());
  struct TCase {
    std::string Name;
    std::string Message;  // "" for none
  };
  const TCase Cases[] = {
      {"missing.jpg", "Couldn't load JPG - \"missing.jpg\""},
      {"missing.JPG", "Couldn't load JPG - \"missing.JPG\""},
      {"missing.Bmp", "Error opening missing.Bmp"},
      {"missing.tGa", "File not found  - missing.tGa"},
      {".bmp", "Error opening .bmp"},
      {"missing.jpeg", ""},
      {"missing.png", ""},
      {"missing.bmp ", ""},
      {"", ""},
      {"bmp", ""},
      {"JPG", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    EXPECT_FALSE(LoadTexture(Case.Name, Texture, false));
    EXPECT_EQ(Texture, Untouched);
    if (Case.Message.empty()) {
      EXPECT_TRUE(Box.Messages.empty());
    } else {
      // Fatal, because the next line indexes the first message.
      ASSERT_EQ(Box.Messages.size(), 1u);
      EXPECT_EQ(Box.Messages[0].first, Case.Message);
    }
  }
}

// Each case puts one broken file, or none, in a directory of its own and expects a false return,
// an untouched variable and exactly one message. The byte functions run only when their case is
// reached and refer to the local helpers, so the table must not outlive this function.
TEST_F(TextureFrontEnd, EachFailureShowsItsMessageAndLeavesTheVariable) {
  // Works on its own copy of the bytes. A Size beyond the end would append zeros instead of
  // cutting, so it has to be below the file's length.
  auto CutTo = [](std::vector<uint8_t> Bytes, size_t Size) {
    Bytes.resize(Size);
    return Bytes;
  };
  // Writes four bytes even where the field has two. At 28, the bits per pixel, it also covers the
  // low half of the compression field at 30, which is zero in these uncompressed files and gets
  // zero again.
  auto WithField = [](std::vector<uint8_t> Bytes, size_t At, uint32_t Value) {
    PutLittle32(Bytes, At, Value);
    return Bytes;
  };
  // Image type 10 is run-length true colour. A packet byte with its top bit set repeats the one
  // pixel after it, and one without it is followed by separate pixels; the low seven bits are the
  // count less one. So 0x82 is a run of three, one too many for a picture of 2 x 1, and 0x81 gives
  // only two of the three pixels early.tga needs.
  auto RunLength = [](std::vector<uint8_t> Packets, int W, int H, uint8_t Depth = 24) {
    std::vector<uint8_t> Bytes = TgaHeader(10, W, H, Depth);
    Append(Bytes, Packets);
    return Bytes;
  };
  // The JPEG cases expect the BMP caption as well, and a missing TGA has a caption other than T.
  const std::string B = "BMP Unit", T = "TGA File Error";
  // Cuts fall just short of a whole file: the 8 x 8 BMP keeps 54 + 192 - 1 = 245 of 246 bytes, the
  // 4 x 4 TGA 18 + 47 = 65 of 66. The BMP forged to 60000 x 60000 would need 10.8 GB of pixels and
  // is expected to fail with the same words as one cut in its pixels.
  const std::vector<TFailureCase> Cases = {
      {"bmp missing", "gone.bmp", nullptr, "Error opening gone.bmp", B},
      {"bmp cut in its pixels", "cut.bmp", [&] { return CutTo(Bmp(8, 8), 54 + 8 * 24 - 1); }, "Error reading bitmap data", B},
      {"bmp cut in its palette", "pal.bmp",
       [&] {
         auto Bytes = WithField(WithField(Bmp(8, 8), 46, 256), 28, 8);  // 8 bits, 256 colours: 1 KiB table
         // Leaves 100 bytes of a table that needs 256 * 4 = 1024, so the file ends before any
         // pixel.
         return CutTo(Bytes, 54 + 100);
       },
       "Error reading palette", B},
      {"bmp of 16 bits", "rgb16.bmp", [&] { return WithField(Bmp(4, 4), 28, 16); }, "Unsupported bitmap rgb16.bmp: 16 bits per pixel", B},
      {"bmp run-length", "rle.bmp", [&] { return WithField(Bmp(4, 4), 30, 1); }, "Unsupported bitmap rle.bmp: run-length compression", B},
      {"bmp shorter than its headers", "short.bmp", [&] { return CutTo(Bmp(4, 4), 40); }, "Unsupported bitmap short.bmp: the file is shorter than its headers", B},
      {"bmp wider than 65535", "wide.bmp", [&] { return WithField(Bmp(4, 4), 18, 70000); },
       "Unsupported bitmap wide.bmp: the picture is wider or taller than 65535 pixels", B},
      {"bmp forged to gigabytes", "forged.bmp", [&] { return WithField(WithField(Bmp(4, 4), 18, 60000), 22, 60000); },
       "Error reading bitmap data", B},
      {"jpg missing", "gone.jpg", nullptr, "Couldn't load JPG - \"gone.jpg\"", B},
      {"jpg not a jpeg", "text.jpg", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}; }, "Couldn't load JPG - \"text.jpg\"", B},
      {"jpg cut in its header", "cut.jpg", [&] { return CutTo(Jpeg(16, 16), 100); }, "Couldn't load JPG - \"cut.jpg\"", B},
      {"jpg cmyk", "cmyk.jpg", [&] { return Jpeg(16, 16, 4); }, "Couldn't load JPG - \"cmyk.jpg\"", B},
      {"jpg forged to gigabytes", "forged.jpg",
       [&] {
         auto Bytes = Jpeg(8, 8, 1);
         // The bound keeps I + 8, the last byte patched below, inside the file.
         for (size_t I = 0; I + 8 < Bytes.size(); ++I)
           if (Bytes[I] == 0xFF && Bytes[I + 1] == 0xC0) {  // SOF0: height and width, big-endian
             // Two length bytes and the sample precision follow the marker, so the height starts
             // at I + 5 and the width at I + 7. Both become 0xEA60, which is 60000.
             Bytes[I + 5] = Bytes[I + 7] = 0xEA;
             Bytes[I + 6] = Bytes[I + 8] = 0x60;
             break;
           }
         return Bytes;
       },
       "Couldn't load JPG - \"forged.jpg\": 60000x60000 pixels claimed by a file of ", B},
      {"tga missing", "gone.tga", nullptr, "File not found  - gone.tga", "TGA Texture"},
      {"tga greyscale", "grey.tga", [] { return TgaHeader(3, 2, 2, 8); }, "Couldn't load \"grey.tga\". Only 24 and 32bit TGA supported.", T},
      {"tga colour-mapped type", "cm.tga", [] { return TgaHeader(1, 2, 2, 8, 1); }, "Couldn't load \"cm.tga\". Only 24 and 32bit TGA supported.", T},
      {"tga true colour with a map", "map.tga", [] { return TgaHeader(2, 2, 2, 24, 1); }, "Couldn't load \"map.tga\". Colormapped TGA files not supported.", T},
      {"tga of 16 bits", "d16.tga", [] { return TgaHeader(2, 2, 2, 16); }, "Couldn't load \"d16.tga\". Only 24 and 32 bit TGA files supported.", T},
      {"tga of 40 bits", "d40.tga",
       [] {
         // One pixel of 40 bits with all five of its bytes present, so that only the depth can be
         // the reason for the failure.
         auto Bytes = TgaHeader(2, 1, 1, 40);
         Append(Bytes, {1, 2, 3, 4, 5});
         return Bytes;
       },
       "Couldn't load \"d40.tga\". Only 24 and 32 bit TGA files supported.", T},
      {"tga of no width", "zero.tga", [] { return TgaHeader(2, 0, 4, 24); }, "Couldn't read file \"zero.tga\".", T},
      {"tga of no height", "zeroh.tga", [] { return TgaHeader(10, 4, 0, 32); }, "Couldn't read file \"zeroh.tga\".", T},
      {"tga cut in its pixels", "cut.tga", [&] { return CutTo(Tga(4, 4, 3), 18 + 47); }, "Couldn't read file \"cut.tga\".", T},
      {"tga cut in its image id", "id.tga", [] { return TgaHeader(2, 1, 1, 24, 0, 200); }, "Couldn't read file \"id.tga\".", T},
      {"tga run-length ends early", "early.tga", [&] { return RunLength({0x81, 1, 2, 3}, 3, 1); }, "Couldn't read file \"early.tga\".", T},
      {"tga run-length cut in a packet", "packet.tga", [&] { return RunLength({0x01, 1, 2, 3, 4}, 2, 1); }, "Couldn't read file \"packet.tga\".", T},
      {"tga run packet past the end", "run.tga", [&] { return RunLength({0x82, 1, 2, 3}, 2, 1); }, "Couldn't read file \"run.tga\".", T},
      {"tga raw packet past the end", "raw.tga", [&] { return RunLength({0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 1); }, "Couldn't read file \"raw.tga\".", T},
      {"tga forged to gigabytes", "big.tga",
       [] {
         // The header claims 65535 * 65535 * 4 bytes, about 17 GB, and just 64 follow.
         auto Bytes = TgaHeader(2, 65535, 65535, 32);
         Append(Bytes, std::vector<uint8_t>(64, 7));
         return Bytes;
       },
       "Couldn't read file \"big.tga\".", T},
      {"tga run-length forged to gigabytes", "huge.tga", [&] { return RunLength({0xFF, 1, 2, 3, 0xFF, 1, 2, 3}, 65535, 65535); },
       "Couldn't read file \"huge.tga\".", T},
  };
  for (const TFailureCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // Declared before Cwd and so destroyed after it: the directory outlives the object that works
    // in it.
    TTempDir Here;
    TScopedWorkingDir Cwd(Here.Path());
    // The cases of missing files hold an empty function; calling it would throw
    // std::bad_function_call.
    if (Case.Bytes) Here.Write(Case.Name, Case.Bytes());
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    EXPECT_FALSE(LoadTexture(Case.Name, Texture, false));
    EXPECT_EQ(Texture, Untouched);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].first.substr(0, Case.Text.size()), Case.Text);
    // The check above accepts extra text at the end, so complete messages are compared once more
    // in full. back() needs a text that is not empty, which each case gives.
    if (Case.Text.back() != ' ') {
      EXPECT_EQ(Box.Messages[0].first, Case.Text);
    }
    EXPECT_EQ(Box.Messages[0].second, Case.Caption);
  }
}

// Names that give no picture file to read, in each reader's words: a FIFO is passed over
// without waiting for a writer, a file larger than any picture that could load is refused
// unread.
TEST_F(TextureFrontEnd, FilesThatAreNoPictureFilesAreRefusedUnread) {
  TScopedWorkingDir Cwd(Dir.Path());
  // Built from the constant, so that the expected text follows when the limit changes.
  const std::string Larger = "it is larger than " + std::to_string(MaxPictureFileBytes) + " bytes";
  const std::string B = "BMP Unit", T = "TGA File Error";
  struct TCase {
    std::string Name;
    std::string Text;
    std::string Caption;
  };
  // A FIFO is reported in the same words and under the same caption as a missing file. The reason
  // for a large file is the same for all three readers, but the TGA text closes with a full stop.
  const TCase Cases[] = {
      {"pipe.bmp", "Error opening pipe.bmp", B},
      {"pipe.jpg", "Couldn't load JPG - \"pipe.jpg\"", B},
      {"pipe.tga", "File not found  - pipe.tga", "TGA Texture"},
      {"big.bmp", "Unsupported bitmap big.bmp: " + Larger, B},
      {"big.jpg", "Couldn't load JPG - \"big.jpg\": " + Larger, B},
      {"big.tga", "Couldn't load \"big.tga\": " + Larger + ".", T},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // rfind limited to position 0 tests whether the name starts with "pipe". The other names get a
    // file one byte above the limit, the smallest size that must be refused.
    if (Case.Name.rfind("pipe", 0) == 0)
      MakeFifo(Dir.File(Case.Name));
    else
      MakeSparseFile(Dir.File(Case.Name), MaxPictureFileBytes + 1);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    // Starts as true, so the check below fails unless the lambda really ran and stored false.
    bool Loaded = true;
    EXPECT_TRUE(ReturnsWithoutAWriter(Dir.File(Case.Name), [&] { Loaded = LoadTexture(Case.Name, Texture, false); }))
        << "the reader waited for a writer";
    EXPECT_FALSE(Loaded);
    EXPECT_EQ(Texture, Untouched);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].first, Case.Text);
    EXPECT_EQ(Box.Messages[0].second, Case.Caption);
  }
}

// These failures reach the caller as EOrreryError instead of a false return with a message box.
// The test therefore wants the text from the exception, no message shown, and the variable as it
// was.
TEST_F(TextureFrontEnd, ErrorsPassedOnCarryAClearTextAndShowNoMessage) {
  // A progressive file whose second scan names impossible spectral bands: the header reads,
  // the decode fails.
  auto BadSecondScan = [] {
    auto Bytes = Jpeg(32, 32, 3, {90, false, true});
    int Scans = 0;
    // && stops at the first mismatch, so Scans goes up only at a start-of-scan marker, and the
    // second such marker is the one patched.
    for (size_t I = 0; I + 1 < Bytes.size(); ++I)
      if (Bytes[I] == 0xFF && Bytes[I + 1] == 0xDA && ++Scans == 2) {
        // The length is big-endian and counts its own two bytes, so the segment ends at I + 2 +
        // Length. Its last three bytes are the spectral start, the spectral end and the
        // approximation bits, hence the offsets of - 3 and - 2.
        const size_t Length = (Bytes[I + 2] << 8) | Bytes[I + 3];
        // A block has 64 coefficients, numbered 0 to 63, so neither 70 nor 80 can name one.
        Bytes[I + 2 + Length - 3] = 70;  // Ss
        Bytes[I + 2 + Length - 2] = 80;  // Se
        break;
      }
    return Bytes;
  };
  struct TCase {
    std::string Name;
    std::vector<uint8_t> Bytes;
    std::string Start;
  };
  const TCase Cases[] = {
      {"empty.jpg", {}, "Couldn't decode JPG - \"empty.jpg\": "},
      {"scan.jpg", BadSecondScan(), "Couldn't decode JPG - \"scan.jpg\": "},
      {"short.tga", {0, 0, 2, 0, 0}, "Cannot read the header of TGA file \"short.tga\": the file is shorter than 18 bytes"},
      {"empty.tga", {}, "Cannot read the header of TGA file \"empty.tga\""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTempDir Here;
    TScopedWorkingDir Cwd(Here.Path());
    Here.Write(Case.Name, Case.Bytes);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    try {
      LoadTexture(Case.Name, Texture, false);
      // Reached whenever LoadTexture returns, whether with true or false.
      ADD_FAILURE() << "no error passed on";
    } catch (const EOrreryError& Error) {
      const std::string Text = Error.what();
      EXPECT_EQ(Text.substr(0, Case.Start.size()), Case.Start);
      EXPECT_GT(Text.size(), Case.Start.size() - 1);
    }
    EXPECT_TRUE(Box.Messages.empty());
    EXPECT_EQ(Texture, Untouched);
  }
}

// With true as the last argument the name is looked up as a resource and not as a file: a.bmp lies
// in the working directory and could be loaded from there, yet the call must fail. The text is the
// same for each kind of picture; the caption differs.
TEST_F(TextureFrontEnd, TheResourceSourceFindsNothing) {
  TScopedWorkingDir Cwd(Dir.Path());
  Dir.Write("a.bmp", Bmp(4, 4));
  struct TCase {
    std::string Name;
    std::string Caption;
  };
  for (const TCase& Case : {TCase{"a.bmp", "BMP Texture"}, TCase{"a.jpg", "JPG Texture"}, TCase{"a.tga", "TGA Texture"}}) {
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    EXPECT_FALSE(LoadTexture(Case.Name, Texture, true));
    EXPECT_EQ(Texture, Untouched);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].first, "File not found in resource - " + Case.Name);
    EXPECT_EQ(Box.Messages[0].second, Case.Caption);
  }
}

// Case is ignored in the last part of a name only: "sub/WALL.bmp" loads, but "Sub/Wall.bmp" does
// not, as no folder is spelled that way. Names must also stay below the working directory, so the
// absolute path and the one starting with "../" fail although their files exist.
TEST_F(TextureFrontEnd, NamesResolveInTheWorkingDirectoryIgnoringCase) {
  TTempDir Outside;
  Outside.Write("out.bmp", Bmp(4, 4));
  ASSERT_EQ(mkdir(Dir.File("sub").c_str(), 0755), 0);
  // A directory named like a picture; it is refused even under its exact name.
  ASSERT_EQ(mkdir(Dir.File("dir.bmp").c_str(), 0755), 0);
  Dir.Write("mp5sil.bmp", Bmp(4, 4));
  Dir.Write("sub/wall.bmp", Bmp(4, 4));
  // Two files that differ only in case. Asking for "twin.BMP" fits both equally well and must fail
  // instead of picking one.
  Dir.Write("twin.bmp", Bmp(4, 4));
  Dir.Write("TWIN.bmp", Bmp(4, 4));
  // The first table runs from inside sub, so that "../" leads to a folder that really holds
  // mp5sil.bmp.
  TScopedWorkingDir Cwd(Dir.Path() + "/sub");
  const std::string Up = "../";
  struct TCase {
    std::string Name;
    bool Loads;
  };
  const TCase Cases[] = {
      {Up + "MP5SIL.BMP", false},          // climbs out of the working directory
      {"WALL.BMP", true},
      {"wall.bmp", true},
      {"./Wall.Bmp", true},
      {Outside.File("out.bmp"), false},     // absolute
      {"x/../wall.bmp", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    EXPECT_EQ(LoadTexture(Case.Name, Texture, false), Case.Loads);
    if (Case.Loads) {
      EXPECT_NE(Texture, Untouched);
      EXPECT_TRUE(Box.Messages.empty());
    } else {
      ASSERT_EQ(Box.Messages.size(), 1u);
      // The message quotes the name as it was asked for.
      EXPECT_EQ(Box.Messages[0].first, "Error opening " + Case.Name);
    }
  }
  // The second table runs one level up, where mp5sil.bmp is in reach and sub becomes a part of the
  // name. Top is destroyed before Cwd, so the two nested changes end in reverse order.
  TScopedWorkingDir Top(Dir.Path());
  for (const TCase& Case : {TCase{"MP5SIL.BMP", true}, TCase{"Sub/Wall.bmp", false}, TCase{"sub/WALL.bmp", true},
                            TCase{"twin.BMP", false}, TCase{"DIR.bmp", false}, TCase{"dir.bmp", false}}) {
    SCOPED_TRACE(Case.Name);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    EXPECT_EQ(LoadTexture(Case.Name, Texture, false), Case.Loads);
    EXPECT_EQ(Box.Messages.size(), Case.Loads ? 0u : 1u);
  }
}

// Each texture is read back and compared byte for byte with the telling picture, rows flipped, so
// a wrong row order, red and blue exchanged, or rows out of step all show. The TGA files stored
// from other corners must give the same texels, since the origin changes only how a file is
// stored.
TEST_F(TextureFrontEnd, UploadKeepsRowsBottomUpWithRedFirst) {
  // Powers of two, so GLU keeps level 0 as uploaded; widths 1 and 2 have RGB rows that are
  // not a multiple of 4 bytes.
  struct TCase {
    const char* Name;
    int W, H, Channels;
    std::vector<uint8_t> Bytes;
  };
  const std::vector<TCase> Cases = {
      {"a.bmp", 2, 2, 3, Bmp(2, 2)},
      {"b.bmp", 1, 4, 3, Bmp(1, 4)},
      {"c.bmp", 8, 4, 3, Bmp(8, 4)},
      {"d.tga", 2, 4, 3, Tga(2, 4, 3)},
      {"e.tga", 4, 2, 4, Tga(4, 2, 4)},
      {"f.tga", 2, 2, 3, Tga(2, 2, 3, {true, TTgaOrigin::TopLeft})},
      {"g.tga", 2, 2, 4, Tga(2, 2, 4, {true, TTgaOrigin::TopRight})},
      {"h.tga", 2, 8, 3, Tga(2, 8, 3, {false, TTgaOrigin::BottomRight})},
  };
  TScopedWorkingDir Cwd(Dir.Path());
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Dir.Write(Case.Name, Case.Bytes);
    GLuint Texture = Untouched;
    ASSERT_TRUE(LoadTexture(Case.Name, Texture, false));
    GLint Alignment = 0;
    // Rows of 3 or 6 bytes cannot be uploaded packed at an alignment of 4. The setting is shared
    // by later uploads, so GL's default of 4 must be in place again after the load.
    GL.glGetIntegerv(GL_UNPACK_ALIGNMENT, &Alignment);
    EXPECT_EQ(Alignment, 4);
    const GLenum Format = Case.Channels == 4 ? GL_RGBA : GL_RGB;
    int W = 0, H = 0;
    const auto Texels = ReadBackTexture(Texture, Format, &W, &H);
    EXPECT_EQ(W, Case.W);
    EXPECT_EQ(H, Case.H);
    EXPECT_EQ(Texels, FlipRows(TellingPicture(Case.W, Case.H, Case.Channels), Case.W, Case.H, Case.Channels));
    // The query reads the bound texture, which ReadBackTexture left as Texture. Alpha bits above
    // zero mean that GL keeps an alpha channel, wanted for the four-channel files only.
    GLint Internal = 0;
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &Internal);
    EXPECT_EQ(Internal > 0, Case.Channels == 4);
    GL.glDeleteTextures(1, &Texture);
  }
}

TEST_F(TextureFrontEnd, JpegFillsBottomRowFirstWithOpaqueAlpha) {
  // Top row red, green; bottom row blue, white.
  const uint8_t Picture[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  TScopedWorkingDir Cwd(Dir.Path());
  Dir.Write("q.jpg", EncodeJpeg(2, 2, 3, Picture, {100, true, false}));
  GLuint Texture = Untouched;
  ASSERT_TRUE(LoadTexture("q.jpg", Texture, false));
  const auto Texels = ReadBackTexture(Texture, GL_RGBA);
  // The bottom row, blue and white, comes first, and each pixel gains an alpha of 255.
  const uint8_t Expected[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
  // Fatal, as the loops below index 16 bytes.
  ASSERT_EQ(Texels.size(), 16u);
  // JPEG is lossy, so a colour may be off by up to 6. Alpha is not stored in the file and has to
  // be exactly 255.
  for (size_t I = 0; I < 16; ++I) EXPECT_NEAR(Texels[I], Expected[I], 6) << I;
  for (size_t I = 3; I < 16; I += 4) EXPECT_EQ(Texels[I], 255);

  // Greyscale: equal channels.
  Dir.Write("g.jpg", Jpeg(4, 4, 1));
  ASSERT_TRUE(LoadTexture("g.jpg", Texture, false));
  const auto Grey = ReadBackTexture(Texture, GL_RGBA);
  // Compared exactly, unlike the colours above: one grey sample has to fill all three channels.
  for (size_t I = 0; I < Grey.size(); I += 4) {
    EXPECT_EQ(Grey[I], Grey[I + 1]);
    EXPECT_EQ(Grey[I], Grey[I + 2]);
    EXPECT_EQ(Grey[I + 3], 255);
  }
}

// A JPEG cut short decodes as far as its data goes (libjpeg fills the rest with grey and
// warns): the texture is made from what decoded, and the file is named as damaged, so that
// the load counts as failed.
TEST_F(TextureFrontEnd, AJpegCutShortLoadsWhatDecodedAndIsNamedAsDamaged) {
  TScopedWorkingDir Cwd(Dir.Path());
  std::vector<uint8_t> Bytes = Jpeg(64, 64);
  // Half the file is meant to keep the whole header, so that decoding can begin; a file cut within
  // its header is a plain failure, as in the table of failures above.
  Bytes.resize(Bytes.size() / 2);
  Dir.Write("cut.jpg", Bytes);
  TRecordingMessageBox Box;
  GLuint Texture = Untouched;
  // Here a true return and a message go together: the variable receives a texture although the
  // file is reported.
  ASSERT_TRUE(LoadTexture("cut.jpg", Texture, false));
  EXPECT_NE(Texture, Untouched);
  ASSERT_EQ(Box.Messages.size(), 1u);
  EXPECT_EQ(Box.Messages[0].first,
            "JPG \"cut.jpg\" is damaged: Premature end of JPEG file; the part that decoded is shown");
  EXPECT_EQ(Box.Messages[0].second, "BMP Unit");
  int W = 0, H = 0;
  ReadBackTexture(Texture, GL_RGBA, &W, &H);
  // The sides are those the header gives, not just the part that decoded.
  EXPECT_EQ(W, 64);
  EXPECT_EQ(H, 64);
  GL.glDeleteTextures(1, &Texture);
}

// Pictures with a side above what the scene shows are halved at load until they fit, each
// reader's alike, with a note on standard error; smaller ones keep their size.
TEST_F(TextureFrontEnd, PicturesLargerThanTheSceneShowsAreScaledDownWithANote) {
  struct TCase {
    std::string Name;
    std::function<std::vector<uint8_t>()> Bytes;
    int Width, Height, LoadedWidth, LoadedHeight;
  };
  // Both sides are halved together until neither is above 2048. 4 x 8192 takes two steps, by way
  // of 2 x 4096 to 1 x 2048. 4100 x 2 becomes 2050 x 1 and, still too wide, 1025 x 1, so a side
  // never drops below 1. A side of exactly 2048 is left alone.
  const std::vector<TCase> Cases = {
      {"wide.jpg", [&] { return Jpeg(4096, 8); }, 4096, 8, 2048, 4},
      {"tall.bmp", [&] { return Bmp(4, 8192); }, 4, 8192, 1, 2048},
      {"wide.tga", [&] { return Tga(4100, 2, 4); }, 4100, 2, 1025, 1},
      {"fits.tga", [&] { return Tga(2048, 2, 3); }, 2048, 2, 2048, 2},
  };
  TScopedWorkingDir Cwd(Dir.Path());
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Dir.Write(Case.Name, Case.Bytes());
    GLuint Texture = Untouched;
    ::testing::internal::CaptureStderr();
    // The capture spans this call alone and is closed before the result is asserted, so that a
    // failed load does not leave it open.
    const bool Loaded = LoadTexture(Case.Name, Texture, false);
    const std::string Stderr = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Loaded);
    int W = 0, H = 0;
    GL.glBindTexture(GL_TEXTURE_2D, Texture);
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &W);
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &H);
    // GLU takes sides that are no powers of two to the nearest power of two.
    const auto Power = [](int Side) {
      // Doubles as long as the next power is at most one and a half times the side. For 1025 that
      // limit is 1537, so the result is 1024 and not 2048.
      int P = 1;
      while (P * 2 <= Side + Side / 2) P *= 2;
      return P;
    };
    EXPECT_EQ(W, Power(Case.LoadedWidth));
    EXPECT_EQ(H, Power(Case.LoadedHeight));
    const std::string Note = "orrery: \"" + Case.Name + "\" is " + std::to_string(Case.Width) + " x " +
                             std::to_string(Case.Height) + " pixels, more than the scene shows: scaled down to " +
                             std::to_string(Case.LoadedWidth) + " x " + std::to_string(Case.LoadedHeight) + " at load\n";
    // Comparing widths is enough to tell whether a note is due, because each case that is scaled
    // changes its width.
    EXPECT_EQ(Stderr, Case.LoadedWidth == Case.Width ? "" : Note);
    GL.glDeleteTextures(1, &Texture);
  }
}

// The files are written by hand, byte by byte, to pin down how packets unfold and that pixels
// stored as blue, green, red come out as red, green, blue, with alpha last in both.
TEST_F(TextureFrontEnd, TgaPacketsAndPixelBytes) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    GLenum Format;
    std::vector<uint8_t> Texels;
  };
  auto File = [](std::vector<uint8_t> Header, std::vector<uint8_t> Data) {
    Append(Header, Data);
    return Header;
  };
  // In mix.tga 0x00 is one separate pixel and 0x82 a run of three, together the width of 4. The
  // header of id.tga announces an id of three bytes, so the nines must be skipped. upper.tga sets
  // descriptor bit 0x20, top row first, so its second stored row is read back first.
  const std::vector<TCase> Cases = {
      {"run.tga", File(TgaHeader(10, 2, 1, 24), {0x81, 10, 20, 30}), GL_RGB, {30, 20, 10, 30, 20, 10}},
      {"raw.tga", File(TgaHeader(10, 2, 1, 24), {0x01, 1, 2, 3, 4, 5, 6}), GL_RGB, {3, 2, 1, 6, 5, 4}},
      {"mix.tga", File(TgaHeader(10, 4, 1, 32), {0x00, 1, 2, 3, 4, 0x82, 5, 6, 7, 8}), GL_RGBA,
       {3, 2, 1, 4, 7, 6, 5, 8, 7, 6, 5, 8, 7, 6, 5, 8}},
      {"one.tga", File(TgaHeader(2, 1, 1, 32), {1, 2, 3, 4}), GL_RGBA, {3, 2, 1, 4}},
      {"id.tga", File(TgaHeader(2, 1, 1, 24, 0, 3), {9, 9, 9, 1, 2, 3}), GL_RGB, {3, 2, 1}},
      // A TGA 2.0 footer after the pixels is not part of the picture.
      {"footer.tga", File(TgaHeader(10, 2, 1, 24), {0x81, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0}),
       GL_RGB, {9, 8, 7, 9, 8, 7}},
      {"upper.tga", File(TgaHeader(2, 1, 2, 24, 0, 0, 0x20), {1, 1, 1, 2, 2, 2}), GL_RGB, {2, 2, 2, 1, 1, 1}},
  };
  TScopedWorkingDir Cwd(Dir.Path());
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Dir.Write(Case.Name, Case.Bytes);
    TRecordingMessageBox Box;
    GLuint Texture = Untouched;
    ASSERT_TRUE(LoadTexture(Case.Name, Texture, false));
    EXPECT_TRUE(Box.Messages.empty());
    // The sides are all powers of two, so GLU does not rescale and the texels can be compared
    // exactly.
    EXPECT_EQ(ReadBackTexture(Texture, Case.Format), Case.Texels);
    GL.glDeleteTextures(1, &Texture);
  }
}

// Loads each file twice, since a second load must make a texture of its own and not hand back the
// first, then reads the state the loads left in GL.
TEST_F(TextureFrontEnd, EveryLoadMakesANewBoundModulatedTexture) {
  TScopedWorkingDir Cwd(Dir.Path());
  Dir.Write("a.bmp", Bmp(4, 4));
  Dir.Write("a.jpg", Jpeg(4, 4));
  Dir.Write("a.tga", Tga(4, 4, 4, {true}));
  for (const char* Name : {"a.bmp", "a.jpg", "a.tga"}) {
    SCOPED_TRACE(Name);
    // Another mode is set first, so that finding GL_MODULATE afterwards proves the load set it.
    // The mode belongs to the texture unit and would otherwise carry over from the file before.
    GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    GLuint First = Untouched, Second = Untouched;
    ASSERT_TRUE(LoadTexture(Name, First, false));
    ASSERT_TRUE(LoadTexture(Name, Second, false));
    EXPECT_NE(First, Second);
    EXPECT_TRUE(GL.glIsTexture(First));
    GLint Bound = 0, Mode = 0, Min = 0, Mag = 0, Wrap = 0;
    GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
    EXPECT_EQ(GLuint(Bound), Second);
    GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Mode);
    EXPECT_EQ(Mode, GL_MODULATE);
    // Parameters are read from the bound texture, which is Second.
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &Min);
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &Mag);
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &Wrap);
    EXPECT_EQ(Min, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(Mag, GL_LINEAR);
    EXPECT_EQ(Wrap, GL_REPEAT);
    // Minified through the chain: 4 x 4, 2 x 2, 1 x 1.
    GLint Level0 = 0, Level2 = 0, Level3 = -1;
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &Level0);
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &Level2);
    // A level that was never made reports a width of 0. The variable starts at -1, so a query that
    // wrote nothing would not pass.
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &Level3);
    EXPECT_EQ(Level0, 4);
    EXPECT_EQ(Level2, 1);
    EXPECT_EQ(Level3, 0);
    // An error flag stays set until it is read, so this covers both loads as well as the queries.
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    GL.glDeleteTextures(1, &First);
    GL.glDeleteTextures(1, &Second);
  }
}

// The count is in pixels, not bytes: 3 exchanges the outer bytes of the first nine, and the tenth
// stands behind them to show a write past the end. A count of 0 must change nothing.
TEST(SwapRedBlue, ExchangesTheOuterBytesOfPackedTriples) {
  uint8_t Pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  SwapRedBlue(Pixels, 0);
  EXPECT_EQ(Pixels[0], 1);
  SwapRedBlue(Pixels, 3);
  const uint8_t Expected[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 10};
  EXPECT_TRUE(std::equal(std::begin(Pixels), std::end(Pixels), std::begin(Expected)));
}
