// What `--inspect` prints for 3DS files made here: the totals line, one line per object in
// file order, and the two ways a file fails to load.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/writers/BmpWriter.h"
#include "models/ModelInspect.h"
#include "platform/Errors.h"
#include "tests/models/ModelFixtures.h"

namespace {

// Writes small 3DS files into a temporary directory, runs Describe3DSFile on them and compares the
// printed text. Each test builds its file from chunk helpers, passes a name and the stream Out,
// then checks both the returned verdict and the text. Dir has to stand before InDir, since members
// are built in order and InDir needs the finished path; with it as the working directory, bare
// names such as "scene.3ds" resolve there.
class Inspect : public GLTest {
 protected:
  TTempDir Dir;
  TScopedWorkingDir InDir{Dir.Path()};
  TRecordingMessageBox Messages;
  std::ostringstream Out;
};

// Add hands back a reference to the temporary chunk, so the result is moved out into the return
// value before that temporary dies.
T3DSChunk MapOf(const std::string& Map) {
  return std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, Map)));
}

TEST_F(Inspect, OneLinePerObjectInFileOrder) {
  const std::vector<uint8_t> Pixels(2 * 2 * 3, 128);
  WriteBmp24File(Dir.File("Skin.bmp"), 2, 2, Pixels.data());
  Dir.Write("scene.3ds",
            FileOf({MaterialOf("Painted", {255, 128, 0}), MaterialOf("Skinned", {0, 0, 255}, {MapOf("Skin.bmp")}),
                    MaterialOf("Lost", {1, 2, 3}, {MapOf("nowhere.bmp")}), TriangleObject("Plain"),
                    TriangleObject("Orange", "Painted"), TriangleObject("Skin \"quoted\"", "Skinned"),
                    TriangleObject("Gone", "Lost")}));
  EXPECT_TRUE(Describe3DSFile("scene.3ds", Out));
  // Colours print as byte / 255 to three places: 128 gives 0.502 and 1 gives 0.004. Quotes inside
  // a name are printed unescaped.
  EXPECT_EQ(Out.str(),
            "scene.3ds: objects=4 vertices=12 faces=4\n"
            "  object 1 \"Plain\" vertices=3 texcoords=0 faces=1 material=\"\" diffuse=(0.000,0.000,0.000) texture=\"\" none\n"
            "  object 2 \"Orange\" vertices=3 texcoords=0 faces=1 material=\"Painted\" diffuse=(1.000,0.502,0.000) texture=\"\" none\n"
            "  object 3 \"Skin \"quoted\"\" vertices=3 texcoords=0 faces=1 material=\"Skinned\" diffuse=(0.000,0.000,1.000) texture=\"Skin.bmp\" loaded\n"
            "  object 4 \"Gone\" vertices=3 texcoords=0 faces=1 material=\"Lost\" diffuse=(0.004,0.008,0.012) texture=\"nowhere.bmp\" missing\n");
}

TEST_F(Inspect, FilesThatDoNotLoad) {
  Dir.Write("text.3ds", std::string("not a model at all"));
  EXPECT_FALSE(Describe3DSFile("absent.3ds", Out));
  EXPECT_FALSE(Describe3DSFile("text.3ds", Out));
  EXPECT_FALSE(Describe3DSFile(Dir.Path(), Out));
  // All three calls append to the same stream, so the expected text also fixes their order. A
  // directory counts as a file that cannot be opened.
  EXPECT_EQ(Out.str(), "absent.3ds: error: cannot open\ntext.3ds: not a 3DS file\n" + Dir.Path() +
                           ": error: cannot open\n");
  EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(Inspect, AFileCutShortStillDescribesWhatWasRead) {
  std::vector<uint8_t> Bytes = FileOf({TriangleObject("A"), TriangleObject("B")});
  // Losing four bytes costs B its only face, which takes eight, while its three points stay: six
  // vertices but one face.
  Bytes.resize(Bytes.size() - 4);
  Dir.Write("cut.3ds", Bytes);
  EXPECT_TRUE(Describe3DSFile("cut.3ds", Out));
  EXPECT_EQ(Out.str().substr(0, Out.str().find('\n')), "cut.3ds: objects=2 vertices=6 faces=1");
}

TEST_F(Inspect, AnErrorPassedOnByATextureReaderIsReported) {
  Dir.Write("short.tga", std::vector<uint8_t>{0, 0});
  Dir.Write("bad.3ds", FileOf({MaterialOf("T", {0, 0, 0}, {MapOf("short.tga")}), TriangleObject("A", "T")}));
  EXPECT_FALSE(Describe3DSFile("bad.3ds", Out));
  // rfind from position 0 is a starts-with test, leaving the wording of the error open.
  EXPECT_EQ(Out.str().rfind("bad.3ds: error: ", 0), 0u) << Out.str();
}

}  // namespace
