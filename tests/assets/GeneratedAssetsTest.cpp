// The asset generator's output, read back through the program's own loaders: the models
// with their objects, materials and textures, the pictures, the room's bitmaps, how the
// scene's placements stand the models up and keep the bodies apart, the triangle budget of a
// frame, and that two runs write the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/Scene.h"
#include "scene/Bodies.h"
#include "scene/Placements.h"
#include "render/gl1/PictureUpload.h"
#include "tests/assets/GeneratedOutput.h"
#include "tests/support/TestSupport.h"
#include "image/RoomBitmap.h"
#include "image/Textures.h"

namespace fs = std::filesystem;

namespace {

struct TExpectedObject {
  const char* Name;
  const char* Material;
  const char* Texture;  // "" for a plain-coloured material
};

struct TExpectedModel {
  const char* File;
  std::vector<TExpectedObject> Objects;
};

const std::vector<TExpectedModel> ExpectedModels = {
    {"stol.3ds",
     {{"TableTop", "Walnut", "wood.jpg"}, {"TableLeg1", "Walnut", "wood.jpg"}, {"TableLeg2", "Walnut", "wood.jpg"},
      {"TableLeg3", "Walnut", "wood.jpg"}, {"TableLeg4", "Walnut", "wood.jpg"}, {"TableApron", "Walnut", "wood.jpg"},
      {"TeapotStand", "Walnut", "wood.jpg"}}},
    {"mirror.3ds", {{"Frame", "GiltFrame", "mirrorframe.bmp"}, {"Pane", "MirrorGlass", ""}}},
    {"sun.3ds", {{"Sun", "SunSurface", "sun.tga"}}},
    {"moon.3ds", {{"Moon", "MoonSurface", "moon.bmp"}}},
    {"mercury.3ds", {{"Mercury", "MercurySurface", "mercury.bmp"}}},
    {"venus.3ds", {{"Venus", "VenusSurface", "venus.jpg"}}},
    {"earth.3ds", {{"Earth", "EarthSurface", "earth.jpg"}}},
    {"mars.3ds", {{"Mars", "MarsSurface", "mars.jpg"}}},
    {"jupiter.3ds", {{"Jupiter", "JupiterSurface", "jupiter.jpg"}}},
    {"saturn.3ds", {{"Saturn", "SaturnSurface", "saturn.tga"}, {"Rings", "SaturnRings", "saturnrings.tga"}}},
    {"uran.3ds", {{"Uranus", "UranusSurface", "uranus.tga"}}},
    {"neptun.3ds", {{"Neptune", "NeptuneSurface", "neptune.tga"}}},
    {"teapot.3ds",
     {{"Body", "Porcelain", "porcelain.tga"}, {"Lid", "Porcelain", "porcelain.tga"},
      {"Spout", "Porcelain", "porcelain.tga"}, {"Handle", "Porcelain", "porcelain.tga"}}},
};

// How the scene places each body: orbit value r (the body circles at r * sqrt 2), scale, and
// whether it gets the extra quarter turn about x; read from the scene's own table. The sun
// stands at the origin at its model's size (DrawSun moves and scales nothing).
struct TPlacement {
  const char* File;
  double Orbit;
  double Scale;
  bool Turned;
};

std::vector<TPlacement> ScenePlacements() {
  std::vector<TPlacement> Placements;
  for (const TBody& Body : Bodies)
    if (Body.Parent == NoParent || Body.Parent == SunBody)
      Placements.push_back({Body.ModelFile, Body.OrbitRadius, Body.Scale, Body.Upright});
  return Placements;
}
const std::vector<TPlacement> SunAndPlanets = ScenePlacements();

// The Moon's values in world units: its orbit and scale in the Earth's frame, times the
// Earth's scale.
TPlacement MoonInWorld() {
  const TBody& Moon = Bodies[1];
  const TBody& Earth = Bodies[Moon.Parent];
  return {Moon.ModelFile, double(Moon.OrbitRadius) * Earth.Scale, double(Moon.Scale) * Earth.Scale, false};
}
const TPlacement Moon = MoonInWorld();

struct TPoint {
  double X = 0, Y = 0, Z = 0;
};
TPoint operator-(const TPoint& A, const TPoint& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
double Dot(const TPoint& A, const TPoint& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
double Norm(const TPoint& A) { return std::sqrt(Dot(A, A)); }

// glRotatef(90, 1, 0, 0): (x, y, z) -> (x, -z, y).
TPoint QuarterTurn(const TPoint& P) { return {P.X, -P.Z, P.Y}; }
TPoint Loaded(const TVector3& V) { return {V.X, V.Y, V.Z}; }

// A loaded vertex in the scene's axes, relative to the model's placement point.
TPoint Placed(const TVector3& V, double Scale, bool Turned) {
  TPoint P = Loaded(V);
  if (Turned) P = QuarterTurn(P);
  return {P.X * Scale, P.Y * Scale, P.Z * Scale};
}

// A loaded vertex in world coordinates, placed as DrawTable or a teapot (with its spin at 0)
// places its model.
TPoint InWorld(const TVector3& V, const TModelPlacement& At) {
  const TPoint P = Placed(V, At.Scale, true);
  return {At.X + P.X, At.Y + P.Y, At.Z + P.Z};
}

// The vertical world line a teapot spins about, as (x, y): its model's y axis through
// (SpinX, 0, SpinZ), after the quarter turn and before the scale.
TPoint SpinAxis(const TModelPlacement& At) { return {At.X + At.SpinX, At.Y - At.SpinZ, 0}; }

// The middle of the object's bounding box: the centre of a sphere or of a turned body (a
// mean of the vertices would lean towards the seam, whose vertices come twice).
TPoint Centre(const T3DObject& Object) {
  TPoint Low{1e30, 1e30, 1e30}, High{-1e30, -1e30, -1e30};
  for (const TVector3& V : Object.Vertices) {
    Low = {std::min<double>(Low.X, V.X), std::min<double>(Low.Y, V.Y), std::min<double>(Low.Z, V.Z)};
    High = {std::max<double>(High.X, V.X), std::max<double>(High.Y, V.Y), std::max<double>(High.Z, V.Z)};
  }
  return {(Low.X + High.X) / 2, (Low.Y + High.Y) / 2, (Low.Z + High.Z) / 2};
}

double Radius(const T3DObject& Object) {
  const TPoint Middle = Centre(Object);
  double Largest = 0;
  for (const TVector3& V : Object.Vertices) Largest = std::max(Largest, Norm(Loaded(V) - Middle));
  return Largest;
}

bool IsPowerOfTwo(int Value) { return Value > 0 && (Value & (Value - 1)) == 0; }

class GeneratedAssets : public GLTest {
 protected:
  static void SetUpTestSuite() {
    GLTest::SetUpTestSuite();
    Output_ = &GeneratedDir(Status_);
  }
  void SetUp() override {
    GLTest::SetUp();
    ASSERT_EQ(Status_, 0) << "build the assets target first";
  }

  static std::string File(const std::string& Name) { return *Output_ + "/" + Name; }

  // Loads a model with the output folder as the working directory, as the program does.
  static std::unique_ptr<T3DModel> Load(const std::string& Name, std::vector<std::pair<std::string, std::string>>* Messages = nullptr) {
    TScopedWorkingDir Here(*Output_);
    TRecordingMessageBox Box;
    auto Model = std::make_unique<T3DModel>();
    EXPECT_TRUE(Model->LoadFromFile(Name)) << Name;
    EXPECT_EQ(Model->LoadOutcome(), TLoadOutcome::Loaded) << Name;
    if (Messages) *Messages = Box.Messages;
    return Model;
  }

  static const std::string* Output_;
  static int Status_;
};

const std::string* GeneratedAssets::Output_ = nullptr;
int GeneratedAssets::Status_ = -1;

TEST_F(GeneratedAssets, ModelsLoadWithTheirObjectsMaterialsAndTextures) {
  for (const TExpectedModel& Expected : ExpectedModels) {
    SCOPED_TRACE(Expected.File);
    std::vector<std::pair<std::string, std::string>> Messages;
    const auto Model = Load(Expected.File, &Messages);
    EXPECT_TRUE(Messages.empty()) << Messages.front().first;
    ASSERT_EQ(Model->ObjectCount(), static_cast<int>(Expected.Objects.size()));
    for (size_t i = 0; i < Expected.Objects.size(); ++i) {
      const T3DObject& Object = *Model->Objects[i];
      const TExpectedObject& Want = Expected.Objects[i];
      SCOPED_TRACE(Want.Name);
      EXPECT_EQ(Object.Name, Want.Name);
      EXPECT_EQ(Object.Material.Name, Want.Material);
      EXPECT_EQ(Object.Material.TextureFileName, Want.Texture);
      const bool Textured = *Want.Texture != 0;
      EXPECT_EQ(Object.Material.HasTexture, Textured);
      EXPECT_GT(Object.FaceCount, 0);
      if (Textured) {
        EXPECT_EQ(Object.TexCoordCount, Object.VertexCount);
      }
      // Every material is lit: a diffuse colour and a specular one given, alpha from the file.
      EXPECT_EQ(Object.Material.Diffuse.Color.A, 1.0f);
      EXPECT_GT(Object.Material.Diffuse.Color.R + Object.Material.Diffuse.Color.G + Object.Material.Diffuse.Color.B, 0.5f);
      EXPECT_EQ(Object.Material.Specular.Color.A, 1.0f);
      EXPECT_EQ(Object.Material.Ambient.Color.A, 1.0f);
      EXPECT_GE(Object.Material.Shininess, 0.0f);
      EXPECT_LE(Object.Material.Shininess, 128.0f);
    }
  }
}

TEST_F(GeneratedAssets, EveryNamedTextureLoadsAtPowerOfTwoSidesAndIsOpaqueEnough) {
  std::set<std::string> Names;
  for (const TExpectedModel& Model : ExpectedModels)
    for (const TExpectedObject& Object : Model.Objects)
      if (*Object.Texture) Names.insert(Object.Texture);
  TScopedWorkingDir Here(*Output_);
  for (const std::string& Name : Names) {
    SCOPED_TRACE(Name);
    TRecordingMessageBox Box;
    GLuint Texture = 0;
    ASSERT_TRUE(LoadTexture(Name, Texture, false));
    EXPECT_TRUE(Box.Messages.empty());
    GLint Width = 0, Height = 0;
    GL.glBindTexture(GL_TEXTURE_2D, Texture);
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &Width);
    GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &Height);
    EXPECT_TRUE(IsPowerOfTwo(Width) && Width >= 128 && Width <= 1024) << Width;
    EXPECT_TRUE(IsPowerOfTwo(Height) && Height >= 128 && Height <= 1024) << Height;
    // Alpha 0 marks the room's texels for the scene's shaders: no model texel may carry it.
    std::vector<uint8_t> Texels(static_cast<size_t>(Width) * Height * 4);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, Texels.data());
    uint8_t LeastAlpha = 255;
    for (size_t i = 3; i < Texels.size(); i += 4) LeastAlpha = std::min(LeastAlpha, Texels[i]);
    EXPECT_GT(LeastAlpha, 0);
    GL.glDeleteTextures(1, &Texture);
  }
}

// Start-up should run every reader: JPEG, 24-bit BMP, run-length TGA and 32-bit plain TGA.
TEST_F(GeneratedAssets, TexturesUseEveryFormatTheReadersTake) {
  std::set<std::string> Kinds;
  for (const TExpectedModel& Model : ExpectedModels)
    for (const TExpectedObject& Object : Model.Objects) {
      if (!*Object.Texture) continue;
      const std::vector<uint8_t> Bytes = ReadFileBytes(File(Object.Texture));
      ASSERT_GE(Bytes.size(), 30u) << Object.Texture;
      if (Bytes[0] == 0xFF && Bytes[1] == 0xD8) Kinds.insert("jpeg");
      if (Bytes[0] == 'B' && Bytes[1] == 'M' && Bytes[28] == 24) Kinds.insert("bmp24");
      if (Bytes[2] == 10) Kinds.insert("tga-rle");
      if (Bytes[2] == 2 && Bytes[16] == 32) Kinds.insert("tga32");
    }
  EXPECT_EQ(Kinds, (std::set<std::string>{"jpeg", "bmp24", "tga-rle", "tga32"}));
}

TEST_F(GeneratedAssets, RoomBitmapsAre24BitAndAtMost512) {
  for (const char* Name : {"wallpaper.bmp", "parkety.bmp"}) {
    SCOPED_TRACE(Name);
    const std::vector<uint8_t> Bytes = ReadFileBytes(File(Name));
    ASSERT_GE(Bytes.size(), 54u);
    EXPECT_EQ(Bytes[28], 24);
    const TDecodedImage Bitmap = DecodeRoomBitmap(File(Name));
    EXPECT_TRUE(IsPowerOfTwo(Bitmap.Width) && Bitmap.Width <= 512);
    EXPECT_TRUE(IsPowerOfTwo(Bitmap.Height) && Bitmap.Height <= 512);
  }
}

// With the scene's placement, each body's north pole (the top of its map) points up, and
// the loader's normals point out of the surface.
TEST_F(GeneratedAssets, BodiesStandWithPolesUpAndNormalsOutwards) {
  std::vector<TPlacement> All = SunAndPlanets;
  All.push_back(Moon);
  for (const TPlacement& Body : All) {
    SCOPED_TRACE(Body.File);
    const auto Model = Load(Body.File);
    ASSERT_GE(Model->ObjectCount(), 1);
    const T3DObject& Sphere = *Model->Objects[0];
    // The poles are the vertices at the top and the bottom of the map; the centre lies
    // halfway between them.
    size_t North = 0, South = 0;
    for (size_t i = 0; i < Sphere.Vertices.size(); ++i) {
      if (Sphere.TexCoords[i].V > Sphere.TexCoords[North].V) North = i;
      if (Sphere.TexCoords[i].V < Sphere.TexCoords[South].V) South = i;
    }
    const TPoint NorthPole = Loaded(Sphere.Vertices[North]), SouthPole = Loaded(Sphere.Vertices[South]);
    const TPoint Middle{(NorthPole.X + SouthPole.X) / 2, (NorthPole.Y + SouthPole.Y) / 2,
                        (NorthPole.Z + SouthPole.Z) / 2};
    double WorstCosine = 1;
    for (size_t i = 0; i < Sphere.Vertices.size(); ++i) {
      const TPoint Out = Loaded(Sphere.Vertices[i]) - Middle;
      WorstCosine = std::min(WorstCosine, Dot(Out, Loaded(Sphere.Normals[i])) / Norm(Out));
    }
    const TPoint Up = Placed(Sphere.Vertices[North], 1.0, Body.Turned) - (Body.Turned ? QuarterTurn(Middle) : Middle);
    EXPECT_GT(Up.Z / Norm(Up), 0.9999);
    // Smooth shading: no vertex normal strays far from the true one (a flat-shaded seam on
    // the coarsest sphere, 40-degree columns, would lean by 20 degrees).
    EXPECT_GT(WorstCosine, std::cos(12.0 * M_PI / 180)) << std::acos(WorstCosine) * 180 / M_PI;
  }
}

TEST_F(GeneratedAssets, SaturnsRingsLieInTheOrbitalPlane) {
  const auto Model = Load("saturn.3ds");
  ASSERT_EQ(Model->ObjectCount(), 2);
  const T3DObject& Rings = *Model->Objects[1];
  const double Size = Radius(*Model->Objects[0]);
  for (const TVector3& V : Rings.Vertices) ASSERT_NEAR(Placed(V, 1.0, true).Z, 0.0, 1e-4 * Size);
  // The rings reach well beyond the planet.
  EXPECT_GT(Radius(Rings), 2.0 * Size);
}

// The table's legs stand on the floor (z = -305) and its top is where the first teapot
// stands; the teapot spins about its own body.
TEST_F(GeneratedAssets, TableStandsOnTheFloorAndTheTeapotOnTheTable) {
  const auto Table = Load("stol.3ds");
  // The top board's upper face is the table top; the stand on it rises higher.
  double Lowest = 1e9, Highest = -1e9, TopX0 = 1e9, TopX1 = -1e9, TopY0 = 1e9, TopY1 = -1e9;
  for (const auto& Object : Table->Objects)
    for (const TVector3& V : Object->Vertices) {
      const TPoint P = InWorld(V, TablePlacement);
      Lowest = std::min(Lowest, P.Z);
      if (Object->Name != "TableTop") continue;
      Highest = std::max(Highest, P.Z);
      TopX0 = std::min(TopX0, P.X);
      TopX1 = std::max(TopX1, P.X);
      TopY0 = std::min(TopY0, P.Y);
      TopY1 = std::max(TopY1, P.Y);
    }
  EXPECT_NEAR(Lowest, -305.0, 0.5);
  EXPECT_NEAR(Highest, Teapot1Placement.Z, 0.5);

  const auto Teapot = Load("teapot.3ds");
  const TPoint Axis = SpinAxis(Teapot1Placement);
  double Bottom = 1e9, Top = -1e9, Reach = 0;
  TPoint Knob;
  for (const auto& Object : Teapot->Objects)
    for (const TVector3& V : Object->Vertices) {
      const TPoint World = InWorld(V, Teapot1Placement);
      Bottom = std::min(Bottom, World.Z);
      if (World.Z > Top) {
        Top = World.Z;
        Knob = World;
      }
      Reach = std::max(Reach, std::hypot(World.X - Axis.X, World.Y - Axis.Y));
    }
  // Whichever way it has turned, the whole teapot is over the table top.
  EXPECT_TRUE(Axis.X - Reach > TopX0 && Axis.X + Reach < TopX1 && Axis.Y - Reach > TopY0 &&
              Axis.Y + Reach < TopY1)
      << Reach;
  EXPECT_NEAR(Bottom, Highest, 0.05);  // standing on the top, not in it
  // The cube map is captured from (120, 0, -40): the teapot must stay below it.
  EXPECT_LT(Top, -42.0);
  // The knob sits on the spin axis.
  EXPECT_NEAR(Knob.X, Axis.X, 0.05);
  EXPECT_NEAR(Knob.Y, Axis.Y, 0.05);
  // And the body is centred on it, so the teapot turns in place.
  const TPoint Body = Centre(*Teapot->Objects[0]);
  EXPECT_NEAR(Teapot1Placement.Scale * Body.X, Teapot1Placement.SpinX, 0.05);
  EXPECT_NEAR(Teapot1Placement.Scale * Body.Z, Teapot1Placement.SpinZ, 0.05);
  // The body is a convex shell: every normal points away from its middle.
  const T3DObject& Shell = *Teapot->Objects[0];
  for (size_t i = 0; i < Shell.Vertices.size(); ++i)
    ASSERT_GT(Dot(Loaded(Shell.Vertices[i]) - Body, Loaded(Shell.Normals[i])), 0.0) << "vertex " << i;
}

// The tour sees the table from above: the top board's upper face must reach GL before its
// underside, or the underside's pixels (as many as the top's) are shaded before the top covers
// them, which costs a fifth of the frame.
TEST_F(GeneratedAssets, TheTableTopIsSentBeforeItsUnderside) {
  const auto Table = Load("stol.3ds");
  const T3DObject* Top = nullptr;
  for (const auto& Object : Table->Objects)
    if (Object->Name == "TableTop") Top = Object.get();
  ASSERT_NE(Top, nullptr);
  double Upper = -1e9, Lower = 1e9;
  for (const TVector3& V : Top->Vertices) {
    Upper = std::max(Upper, InWorld(V, TablePlacement).Z);
    Lower = std::min(Lower, InWorld(V, TablePlacement).Z);
  }
  const auto Height = [&](int32_t K) {
    return InWorld(Top->Vertices[static_cast<size_t>(K)], TablePlacement).Z;
  };
  int LastUpperFace = -1, FirstLowerFace = -1;
  for (size_t i = 0; i < Top->Faces.size(); ++i) {
    const TFace& F = Top->Faces[i];
    const double Highest = std::max({Height(F.A), Height(F.B), Height(F.C)});
    const double Lowest = std::min({Height(F.A), Height(F.B), Height(F.C)});
    if (Lowest == Upper) LastUpperFace = static_cast<int>(i);
    if (Highest == Lower && FirstLowerFace < 0) FirstLowerFace = static_cast<int>(i);
  }
  ASSERT_GE(LastUpperFace, 0);
  ASSERT_GE(FirstLowerFace, 0);
  EXPECT_LT(LastUpperFace, FirstLowerFace);
}

// The second teapot is placed 40 units above the first: something on the table carries it.
// Under its spin axis the highest surface of the table model is its floor, and that surface
// is wide enough to hold the teapot's body.
TEST_F(GeneratedAssets, TheSecondTeapotStandsOnTheTable) {
  const auto Teapot = Load("teapot.3ds");
  double Bottom = 1e9;
  for (const auto& Object : Teapot->Objects)
    for (const TVector3& V : Object->Vertices) Bottom = std::min(Bottom, InWorld(V, Teapot2Placement).Z);
  const auto Table = Load("stol.3ds");
  // The highest face of the table model over each of a few points round the axis.
  auto SurfaceAt = [&](double X, double Y) {
    double Height = -1e9;
    for (const auto& Object : Table->Objects)
      for (const TFace& F : Object->Faces) {
        TPoint C[3];
        const int32_t K[3] = {F.A, F.B, F.C};
        for (int I = 0; I < 3; ++I) C[I] = InWorld(Object->Vertices[static_cast<size_t>(K[I])], TablePlacement);
        // Barycentric test in the xy plane; a vertical face has no area there.
        const double D = (C[1].Y - C[2].Y) * (C[0].X - C[2].X) + (C[2].X - C[1].X) * (C[0].Y - C[2].Y);
        if (std::fabs(D) < 1e-9) continue;
        const double A = ((C[1].Y - C[2].Y) * (X - C[2].X) + (C[2].X - C[1].X) * (Y - C[2].Y)) / D;
        const double B = ((C[2].Y - C[0].Y) * (X - C[2].X) + (C[0].X - C[2].X) * (Y - C[2].Y)) / D;
        if (A < 0 || B < 0 || A + B > 1) continue;
        Height = std::max(Height, A * C[0].Z + B * C[1].Z + (1 - A - B) * C[2].Z);
      }
    return Height;
  };
  const TPoint Axis = SpinAxis(Teapot2Placement);
  for (const auto& Offset : {std::pair<double, double>{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}}) {
    SCOPED_TRACE(std::to_string(Offset.first) + ", " + std::to_string(Offset.second));
    EXPECT_NEAR(SurfaceAt(Axis.X + Offset.first, Axis.Y + Offset.second), Bottom, 0.05);
  }
}

// No body touches the sun or a body on another orbit, the Moon stays clear of the Earth, and
// Jupiter is small enough never to sweep through the resting camera.
TEST_F(GeneratedAssets, BodiesKeepClearOfEachOther) {
  std::map<std::string, double> WorldRadius, OrbitRadius;
  for (const TPlacement& Body : SunAndPlanets) {
    const auto Model = Load(Body.File);
    double Largest = 0;
    for (const auto& Object : Model->Objects) Largest = std::max(Largest, Radius(*Object));
    WorldRadius[Body.File] = Largest * Body.Scale;
    OrbitRadius[Body.File] = Body.Orbit * std::sqrt(2.0);
  }
  const auto MoonModel = Load(Moon.File);
  const double MoonRadius = Radius(*MoonModel->Objects[0]) * Moon.Scale;
  const double MoonOrbit = Moon.Orbit * std::sqrt(2.0);
  EXPECT_GT(MoonOrbit - MoonRadius, WorldRadius["earth.3ds"]);
  for (const TPlacement& A : SunAndPlanets)
    for (const TPlacement& B : SunAndPlanets) {
      if (std::string(A.File) >= B.File) continue;
      SCOPED_TRACE(std::string(A.File) + " and " + B.File);
      double ReachA = WorldRadius[A.File], ReachB = WorldRadius[B.File];
      if (std::string(A.File) == "earth.3ds") ReachA = std::max(ReachA, MoonOrbit + MoonRadius);
      if (std::string(B.File) == "earth.3ds") ReachB = std::max(ReachB, MoonOrbit + MoonRadius);
      EXPECT_GT(std::fabs(OrbitRadius[A.File] - OrbitRadius[B.File]), ReachA + ReachB);
    }
  EXPECT_LT(WorldRadius["jupiter.3ds"], 5.0);
  EXPECT_GT(WorldRadius["sun.3ds"], WorldRadius["jupiter.3ds"]);
}

// A frame draws the scene (table, sun, planets, Moon) eight times and the teapot ten times;
// at about 0.45 us a triangle that must stay within the frame's share.
TEST_F(GeneratedAssets, FrameStaysWithinTheTriangleBudget) {
  auto Triangles = [&](const char* Name) {
    const auto Model = Load(Name);
    int Count = 0;
    for (const auto& Object : Model->Objects) Count += Object->FaceCount;
    return Count;
  };
  int Scene = Triangles("stol.3ds") + Triangles("moon.3ds");
  for (const TPlacement& Body : SunAndPlanets) Scene += Triangles(Body.File);
  const int Teapot = Triangles("teapot.3ds");
  const int Frame = 8 * Scene + 10 * Teapot;
  RecordProperty("TrianglesPerFrame", Frame);
  EXPECT_LE(Frame, 25000) << "scene " << Scene << ", teapot " << Teapot;
  // The teapot is the closest, most looked-at shape: it gets a fair share.
  EXPECT_GE(Teapot, 400);
}

TEST_F(GeneratedAssets, TwoRunsWriteTheSameBytes) {
  TTempDir Second;
  ASSERT_EQ(RunGenerator(Second.Path()), 0);
  const std::set<std::string> First = GeneratedFiles();
  std::set<std::string> Again;
  for (const auto& Entry : fs::directory_iterator(Second.Path())) Again.insert(Entry.path().filename());
  ASSERT_EQ(First, Again);
  for (const std::string& Name : First) EXPECT_TRUE(ReadFileBytes(File(Name)) == ReadFileBytes(Second.File(Name))) << Name;
  // Every file the program reads is among them.
  for (const TExpectedModel& Model : ExpectedModels) EXPECT_EQ(First.count(Model.File), 1u) << Model.File;
  for (const char* Name : {"wallpaper.bmp", "parkety.bmp", "orvel.mp3"}) EXPECT_EQ(First.count(Name), 1u) << Name;
}

}  // namespace
