// Skipping models outside the view: which models count as outside, that a skipped model
// leaves exactly the GL state its drawing leaves, and that the scene skips only while a
// culling scope lives.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/ThreeDSWriter.h"
#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Scene.h"
#include "models/ModelBounds.h"
#include "scene/ViewVolume.h"
#include "render/gl1/ModelDraw.h"
#include "tests/render/RenderFixtures.h"

namespace {

// The GL state a model draw can change.
struct TDrawState {
  float Colour[4], Normal[4], TexCoord[4];
  // An array of one, so that it decays to the pointer glGetMaterialfv takes, like its neighbours.
  float Ambient[4], Diffuse[4], Specular[4], Emission[4], Shininess[1];
  GLboolean Texturing, GenS, GenT;
  GLint Binding;
};

TDrawState ReadDrawState() {
  TDrawState S{};
  GL.glGetFloatv(GL_CURRENT_COLOR, S.Colour);
  GL.glGetFloatv(GL_CURRENT_NORMAL, S.Normal);
  GL.glGetFloatv(GL_CURRENT_TEXTURE_COORDS, S.TexCoord);
  GL.glGetMaterialfv(GL_FRONT, GL_AMBIENT, S.Ambient);
  GL.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, S.Diffuse);
  GL.glGetMaterialfv(GL_FRONT, GL_SPECULAR, S.Specular);
  GL.glGetMaterialfv(GL_FRONT, GL_EMISSION, S.Emission);
  GL.glGetMaterialfv(GL_FRONT, GL_SHININESS, S.Shininess);
  S.Texturing = GL.glIsEnabled(GL_TEXTURE_2D);
  S.GenS = GL.glIsEnabled(GL_TEXTURE_GEN_S);
  S.GenT = GL.glIsEnabled(GL_TEXTURE_GEN_T);
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &S.Binding);
  return S;
}

// Floats are compared exactly: both states are read back from the same context, and a skipped draw
// must leave the same values, not close ones.
void ExpectSameState(const TDrawState& Want, const TDrawState& Got) {
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(Want.Colour[I], Got.Colour[I]) << "colour " << I;
    EXPECT_EQ(Want.Normal[I], Got.Normal[I]) << "normal " << I;
    EXPECT_EQ(Want.TexCoord[I], Got.TexCoord[I]) << "texture coordinate " << I;
    EXPECT_EQ(Want.Ambient[I], Got.Ambient[I]) << "ambient " << I;
    EXPECT_EQ(Want.Diffuse[I], Got.Diffuse[I]) << "diffuse " << I;
    EXPECT_EQ(Want.Specular[I], Got.Specular[I]) << "specular " << I;
    EXPECT_EQ(Want.Emission[I], Got.Emission[I]) << "emission " << I;
  }
  EXPECT_EQ(Want.Shininess[0], Got.Shininess[0]);
  EXPECT_EQ(Want.Texturing, Got.Texturing);
  EXPECT_EQ(Want.GenS, Got.GenS);
  EXPECT_EQ(Want.GenT, Got.GenT);
  EXPECT_EQ(Want.Binding, Got.Binding);
}

// A state unlike anything the models set, so that whatever a draw leaves shows.
void ScrambleDrawState() {
  GL.glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  GL.glNormal3f(0.3f, -0.4f, 0.5f);
  GL.glTexCoord2f(7, 9);
  const float Odd[4] = {0.7f, 0.6f, 0.5f, 1};
  GL.glMaterialfv(GL_FRONT, GL_SPECULAR, Odd);
  GL.glMaterialfv(GL_FRONT, GL_EMISSION, Odd);
  // Within the 0 to 128 that GL accepts; a value outside would raise an error and leave the old
  // shininess in place.
  const float Shine = 33;
  GL.glMaterialfv(GL_FRONT, GL_SHININESS, &Shine);
  GL.glEnable(GL_TEXTURE_GEN_S);
  GL.glEnable(GL_TEXTURE_GEN_T);
  GL.glBindTexture(GL_TEXTURE_2D, 0);
}

// One mesh and its material in a model built by LoadParts. Diffuse also serves as the ambient
// colour, and Shininess is written as a percentage.
struct TPart {
  bool Textured;
  std::array<uint8_t, 3> Diffuse;
  uint16_t Shininess;
};

class ViewCulling : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ResetToStartupState();
    ResetScene();
    UseProgram(0);
  }
  void TearDown() override {
    // The pictures are released while the model still exists, since the call needs it. Model is
    // null when a test has moved it into the scene.
    if (Model) ReleaseModelPictures(*Model);
    Model.reset();
    ResetScene();
    // ScrambleDrawState turns coordinate generation on, so it is turned off here to keep it from
    // reaching the next test.
    GL.glDisable(GL_TEXTURE_GEN_S);
    GL.glDisable(GL_TEXTURE_GEN_T);
    ResetToStartupState();
  }
  // A model of small spheres around the origin, one mesh per part, each with its own
  // material; textured parts use their own image.
  void LoadParts(const std::vector<TPart>& Parts) {
    TTempDir Dir;
    T3DSFileData File;
    for (size_t I = 0; I < Parts.size(); ++I) {
      const std::string Name = "Part" + std::to_string(I);
      T3DSMaterialData Material;
      Material.Name = Name + "Material";
      Material.Ambient = Parts[I].Diffuse;
      Material.Diffuse = Parts[I].Diffuse;
      // Red differs by part, 0, 40, 80 and so on, so the specular colour left behind tells which
      // part set it. The cast wraps from the eighth part on: 40 * 7 = 280 becomes 24.
      Material.Specular = {static_cast<uint8_t>(40 * I), 200, 90};
      Material.ShininessPercent = Parts[I].Shininess;
      if (Parts[I].Textured) {
        Material.TextureFile = Name + ".bmp";
        const TTestImage Image = MakeQuadrantImage(8, 8);
        WriteBmp24File(Dir.File(Material.TextureFile), 8, 8, Image.Rgb.data());
      }
      File.Materials.push_back(Material);
      T3DSMeshData Mesh = SphereMesh(Name, {static_cast<float>(I), 0, 0}, 1, 8, 6, Parts[I].Textured);
      Mesh.Material = Material.Name;
      File.Meshes.push_back(Mesh);
    }
    Write3DSFile(Dir.File("parts.3ds"), File);
    // The model and its images are named without a directory, so the temporary one must be current
    // while they load.
    TScopedWorkingDir Cwd(Dir.Path());
    Model = std::make_unique<T3DModel>();
    // The ASSERT macros return from the enclosing function without a value, which is why LoadParts
    // returns void.
    ASSERT_TRUE(Model->LoadFromFile("parts.3ds"));
    UploadModelPictures(*Model);
    ASSERT_EQ(Model->ObjectCount(), static_cast<int>(Parts.size()));
  }
  std::unique_ptr<T3DModel> Model;
};

// The parameter comes in through a second base, so ViewCulling itself stays usable with TEST_F.
class SkippedDrawState : public ViewCulling,
                         public ::testing::WithParamInterface<std::vector<TPart>> {};

TEST_P(SkippedDrawState, IsTheStateTheDrawLeaves) {
  LoadParts(GetParam());
  ScrambleDrawState();
  DrawModel(*Model);
  const TDrawState Drawn = ReadDrawState();
  // Scrambling again gives both paths the same start. Without it, anything LeaveStateOfModelDraw
  // failed to set would still hold the value left by the real draw, and the comparison would pass.
  ScrambleDrawState();
  LeaveStateOfModelDraw(*Model);
  ExpectSameState(Drawn, ReadDrawState());
}

// Both orders of a textured and a plain part are covered, because state set by an earlier part may
// or may not be overwritten by a later one.
INSTANTIATE_TEST_SUITE_P(
    Parts, SkippedDrawState,
    ::testing::Values(std::vector<TPart>{{true, {255, 255, 255}, 10}},
                      std::vector<TPart>{{false, {200, 30, 40}, 70}},
                      std::vector<TPart>{{true, {255, 255, 255}, 10}, {false, {20, 180, 60}, 30}},
                      std::vector<TPart>{{false, {20, 180, 60}, 30}, {true, {255, 255, 255}, 90}},
                      std::vector<TPart>{{false, {90, 90, 200}, 0},
                                         {true, {255, 255, 255}, 20},
                                         {false, {10, 20, 30}, 50},
                                         {true, {255, 255, 255}, 60}}));

struct TPlacement {
  const char* Name;
  float X, Y, Z;
  bool Outside;
};

class Placements : public ViewCulling, public ::testing::WithParamInterface<TPlacement> {};

// The camera at the origin looks down -z with the start-up projection (60 degrees up and
// down over a square drawable); the model's spheres span x from -1 to 2.
TEST_P(Placements, CountAsOutsideOnlyWhenNoPartCanShow) {
  // Three parts put the sphere centres at x = 0, 1 and 2. Shifted by -7.5, the last centre lies at
  // -5.5, just inside the left edge at -5.77 for a depth of 10.
  LoadParts({{false, {255, 0, 0}, 0}, {false, {0, 255, 0}, 0}, {false, {0, 0, 255}, 0}});
  const TPlacement& P = GetParam();
  GL.glLoadIdentity();
  GL.glTranslatef(P.X, P.Y, P.Z);
  TMatrix4 Projection;
  GL.glGetDoublev(GL_PROJECTION_MATRIX, Projection.M.data());
  EXPECT_EQ(OutsideView(Projection, CurrentModelView(), ModelBounds(*Model)), P.Outside);
  // What the drawing shows agrees: nothing at all for a model counted as outside.
  GL.glClearColor(0, 0, 0, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Unlit, so that a surface turned away from the light cannot come out black and be mistaken for
  // nothing drawn.
  GL.glDisable(GL_LIGHTING);
  DrawModel(*Model);
  GL.glEnable(GL_LIGHTING);
  const std::vector<uint8_t> Pixels = ReadPixels(ContextSize, ContextSize);
  size_t Shown = 0;
  // Counts non-zero bytes, not pixels; the clear colour is zero in all channels, so any such byte
  // comes from the model.
  for (uint8_t Byte : Pixels) Shown += Byte != 0;
  if (P.Outside) EXPECT_EQ(Shown, 0u);
  else EXPECT_GT(Shown, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placements,
    ::testing::Values(TPlacement{"Ahead", 0, 0, -10, false},
                      TPlacement{"BehindTheEye", 0, 0, 10, true},
                      TPlacement{"FarLeft", -40, 0, -10, true},
                      TPlacement{"FarRight", 40, 0, -10, true},
                      TPlacement{"FarAbove", 0, 40, -10, true},
                      TPlacement{"BeyondTheFarPlane", 0, 0, -2100, true},
                      // tan 30 degrees x 10 = 5.77: the right-hand sphere's edge still shows
                      TPlacement{"StraddlingTheLeftEdge", -7.5f, 0, -10, false},
                      TPlacement{"StraddlingTheNearPlane", 0, 0, 0.5f, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

int BeginCount = 0;
decltype(GL.glBegin) RealBegin = nullptr;
// Stands in for glBegin in the GL table and forwards to the real one. A plain function pointer
// cannot carry captures, so the count and the real entry are globals.
void CountingBegin(GLenum Mode) {
  ++BeginCount;
  RealBegin(Mode);
}

// A model the front end marks as outside the view is not sent at all; one it does not mark is.
TEST_F(ViewCulling, AModelMarkedOutsideIsNotSent) {
  LoadParts({{false, {255, 0, 0}, 0}});
  // Ownership passes to the scene's slot, where DrawModelView is to find the model, and Model
  // becomes null.
  SceneResources.Models[BodySlot(SunBody)] = std::move(Model);
  // Saved before the replacement goes in; otherwise CountingBegin would call itself or a null
  // pointer.
  RealBegin = GL.glBegin;
  GL.glBegin = CountingBegin;
  auto BeginsFor = [](bool Outside) {
    BeginCount = 0;
    TModelDraw Draw;
    Draw.Slot = BodySlot(SunBody);
    // Ten units straight ahead, well in view, so the flag alone decides whether the model is sent.
    Draw.ModelView = Translate(0, 0, -10);
    Draw.OutsideView = Outside;
    DrawModelView(Draw);
    return BeginCount;
  };
  // The unmarked draw comes first and shows that the counter works, which gives the zero below its
  // meaning.
  EXPECT_EQ(BeginsFor(false), 1);
  EXPECT_EQ(BeginsFor(true), 0);
  // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and later tests
  // get the real glBegin back.
  GL.glBegin = RealBegin;
}

}  // namespace
