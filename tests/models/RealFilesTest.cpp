// Real 3DS files from other modelling programs (../shared/testdata/3ds): the totals an
// independent reader gives, the cameras that become objects too, and textures named in
// another letter case than the file on disk.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "models/ModelInspect.h"
#include "render/gl1/ModelDraw.h"
#include "tests/models/ModelFixtures.h"

namespace {

// Loads sample 3DS files through the model's own entry point and holds the results against
// recorded values. The table test takes its rows one at a time through loading, shape checks,
// totals, picture upload, drawing and release, all in the GL context the fixture sets up. The
// other tests look closer at single files: a material's values, a refused file, the text of the
// inspection. Tests that use bare file names switch the working directory first, which is also
// where textures are looked up.
struct TRealFile {
  const char* Name;
  int Objects;  // every NAMED_OBJECT, cameras and lights included
  int Meshes;   // the objects with geometry, as counted by the independent reader
  int Vertices;
  int Faces;
  // Texture names as stored, and whether the image loaded.
  std::map<std::string, bool> Textures;
};

// A camera adds an object but no mesh: CameraRollAnim.3ds has 2 objects, of which only the box
// with 26 vertices and 12 faces counts as a mesh. A texture marked false is named by the file but
// has no loadable image, and the load still succeeds.
const TRealFile KnownFiles[] = {
    {"CameraRollAnim.3ds", 2, 1, 26, 12, {}},
    {"CameraRollAnimWithChildObject.3ds", 3, 2, 52, 24, {}},
    {"TargetCameraAnim.3ds", 2, 1, 26, 12, {}},
    {"RotatingCube.3DS", 1, 1, 26, 12, {}},
    {"cube_with_diffuse_texture.3DS", 1, 1, 32, 12, {{"TEST.PNG", false}}},
    {"cube_with_specular_texture.3DS", 1, 1, 32, 12, {}},
    {"cubes_with_alpha.3DS", 5, 5, 130, 60, {{"BERETTA_.JPG", false}}},
    {"fels.3ds", 1, 1, 386, 768, {}},
    {"test1.3ds", 9, 9, 288, 108, {{"IMAGE1.JPG", true}, {"CWALL02.JPG", true}, {"IMAGE2.JPG", true}}},
    {"jeep1.3ds", 7, 7, 1948, 2032, {{"jeep1.jpg", true}}},
    {"cart_wheel.3DS", 13, 13, 720, 1400, {}},
    {"mar_rifle.3ds", 1, 1, 421, 572, {{"m_rifl.bmp", true}}},
    {"mp5_sil.3ds", 1, 1, 256, 366, {{"MP5SIL.BMP", true}}},
};

class RealFiles : public GLTest {
 protected:
  void SetUp() override {
    // This override replaces the base set-up, so that has to be called explicitly, after the check
    // for the data.
    ORRERY_SKIP_WITHOUT_TESTDATA();
    GLTest::SetUp();
  }
};

TEST_F(RealFiles, TotalsTexturesAndADraw) {
  TScopedWorkingDir InFolder(TestDataDir() + "/3ds");
  TRecordingMessageBox Messages;  // the texture reader's words on the images that are absent
  for (const TRealFile& File : KnownFiles) {
    SCOPED_TRACE(File.Name);
    T3DModel Model;
    ASSERT_TRUE(Model.LoadFromFile(File.Name));
    EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
    ExpectDrawable(Model);
    int Meshes = 0, Vertices = 0, Faces = 0;
    std::map<std::string, bool> Textures;
    for (const auto& Object : Model.Objects) {
      // The comparison adds 1 or 0, so an object without vertices counts in ObjectCount but not
      // here.
      Meshes += Object->VertexCount > 0;
      Vertices += Object->VertexCount;
      Faces += Object->FaceCount;
      const TMaterial& M = Object->Material;
      // Keyed by name, so objects sharing a texture give one entry, and the last of them decides
      // the flag.
      if (!M.TextureFileName.empty()) Textures[M.TextureFileName] = M.HasTexture;
      EXPECT_EQ(M.HasTexture, M.Picture != nullptr);
      for (const TVector3& N : Object->Normals) {
        const float Length = VectorLength(N);
        // Zero is allowed because a vertex that no face uses, or only faces without area, has no
        // direction to normalise.
        EXPECT_TRUE(Length == 0 || std::abs(Length - 1) < 1e-5f) << Object->Name;
      }
    }
    EXPECT_EQ(Model.ObjectCount(), File.Objects);
    EXPECT_EQ(Meshes, File.Meshes);
    EXPECT_EQ(Vertices, File.Vertices);
    EXPECT_EQ(Faces, File.Faces);
    EXPECT_EQ(Textures, File.Textures);
    UploadModelPictures(Model);
    DrawModel(Model);
    ReleaseModelPictures(Model);
    // GL keeps an error until it is read, so this one check covers upload, draw and release.
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    // The context outlives the loop body, so texturing left on would carry over into the next
    // file's draw.
    GL.glDisable(GL_TEXTURE_2D);
  }
}

TEST_F(RealFiles, AFileThatStartsItsEditorDataWithAMaterialKeepsIt) {
  // mp5_sil.3ds has no mesh version: its textured material comes first.
  TScopedWorkingDir InFolder(TestDataDir() + "/3ds");
  T3DModel Model;
  ASSERT_TRUE(Model.LoadFromFile("mp5_sil.3ds"));
  const TMaterial& M = Model.Objects.at(0)->Material;
  EXPECT_EQ(M.Name, "material01");
  EXPECT_TRUE(M.HasTexture);
  // 0.878 is 224/255; the tolerance is below one byte step (about 0.0039), so 223 or 225 would
  // fail.
  EXPECT_NEAR(M.Diffuse.Color.R, 0.878f, 0.001f);
}

TEST_F(RealFiles, EmptyFileIsNot3DS) {
  T3DModel Model;
  EXPECT_FALSE(Model.LoadFromFile(TestDataDir() + "/3ds/empty.3ds"));
  EXPECT_EQ(Model.ObjectCount(), 0);
}

TEST_F(RealFiles, InspectLines) {
  TScopedWorkingDir InFolder(TestDataDir() + "/3ds");
  TRecordingMessageBox Messages;
  // One stream collects all four reports, so the comparison also fixes their order.
  std::ostringstream Out;
  EXPECT_TRUE(Describe3DSFile("mp5_sil.3ds", Out));
  EXPECT_TRUE(Describe3DSFile("CameraRollAnim.3ds", Out));
  EXPECT_TRUE(Describe3DSFile("cube_with_diffuse_texture.3DS", Out));
  // A refused file returns false but still writes its own line.
  EXPECT_FALSE(Describe3DSFile("empty.3ds", Out));
  EXPECT_EQ(Out.str(),
            "mp5_sil.3ds: objects=1 vertices=256 faces=366\n"
            "  object 1 \"Line06\" vertices=256 texcoords=256 faces=366 material=\"material01\" "
            "diffuse=(0.878,0.878,0.878) texture=\"MP5SIL.BMP\" loaded\n"
            "CameraRollAnim.3ds: objects=2 vertices=26 faces=12\n"
            "  object 1 \"Box01\" vertices=26 texcoords=26 faces=12 material=\"\" "
            "diffuse=(0.000,0.000,0.000) texture=\"\" none\n"
            "  object 2 \"Camera01\" vertices=0 texcoords=0 faces=0 material=\"\" "
            "diffuse=(0.000,0.000,0.000) texture=\"\" none\n"
            "cube_with_diffuse_texture.3DS: objects=1 vertices=32 faces=12\n"
            "  object 1 \"Quader01\" vertices=32 texcoords=32 faces=12 material=\"01 - Default\" "
            "diffuse=(0.588,0.588,0.588) texture=\"TEST.PNG\" missing\n"
            "empty.3ds: not a 3DS file\n");
}

}  // namespace
