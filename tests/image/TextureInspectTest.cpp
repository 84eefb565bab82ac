// The one-line description behind `orrery --inspect`, through the real loading path.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/image/TextureFixtures.h"
#include "image/TextureInspect.h"

class TextureInspect : public GLTest {};

TEST_F(TextureInspect, OneLinePerFileWithThePictureAsRead) {
  TTempDir Dir;
  // Sides that are not powers of two: GL keeps a rescaled texture, the line gives the picture.
  Dir.Write("odd.bmp", EncodeBmp24(3, 5, TellingPicture(3, 5, 3).data()));
  Dir.Write("alpha.TGA", EncodeTga(6, 2, 4, TellingPicture(6, 2, 4).data(), {true}));
  Dir.Write("grey.jpg", EncodeJpeg(10, 7, 1, TellingPicture(10, 7, 1).data()));
  Dir.Write("empty.jpg", std::vector<uint8_t>());
  std::vector<uint8_t> Cut = EncodeBmp24(4, 4, TellingPicture(4, 4, 3).data());
  // The whole file has 54 header bytes and 4 rows of 12, 102 in all, so 60 leaves only 6 bytes of
  // pixels.
  Cut.resize(60);
  Dir.Write("cut.bmp", Cut);
  Dir.Write("pic.png", "not looked at");
  struct TCase {
    std::string Name;
    std::string Line;
    bool Loaded;
    size_t Messages;  // shown to the installed box as well
  };
  // All but the last case pass a full path, yet the error texts name the bare file; the last one's
  // folder does not exist and its text keeps the path as given. A greyscale JPEG is expected as
  // RGBA.
  const TCase Cases[] = {
      {Dir.File("odd.bmp"), "3x5 RGB", true, 0},
      {Dir.File("alpha.TGA"), "6x2 RGBA", true, 0},
      {Dir.File("grey.jpg"), "10x7 RGBA", true, 0},
      {Dir.File("cut.bmp"), "error: Error reading bitmap data", false, 1},
      {Dir.File("gone.tga"), "error: File not found  - gone.tga", false, 1},
      {Dir.File("empty.jpg"), "error: Couldn't decode JPG - \"empty.jpg\": the file is empty", false, 0},
      {Dir.File("pic.png"), "error: not a BMP, JPEG or TGA file", false, 0},
      {"no/such/folder/x.bmp", "error: Error opening no/such/folder/x.bmp", false, 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Made anew for each case and before the call, so that the count covers this file's messages
    // alone.
    TRecordingMessageBox Box;
    std::ostringstream Out;
    EXPECT_EQ(DescribeImageFile(Case.Name, Out), Case.Loaded);
    EXPECT_EQ(Out.str(), Case.Name + ": " + Case.Line + "\n");
    EXPECT_EQ(Box.Messages.size(), Case.Messages);
    GLint Bound = 0;
    GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
    // Deleting a bound texture makes GL bind 0 in its place; a name that is bound but no longer a
    // texture counts as released too.
    EXPECT_TRUE(Bound == 0 || !GL.glIsTexture(GLuint(Bound))) << "the texture was kept";
  }
}
