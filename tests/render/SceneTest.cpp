// What the scene holds and how it moves: the slots and their files, where each body is drawn,
// how the angles advance per scene draw and per frame, the fast window and the pause.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CameraInput.h"
#include "app/Unit1.h"
#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/CompositePass.h"
#include "render/CubeMapPass.h"
#include "render/Frame.h"
#include "render/Scene.h"
#include "tests/render/RenderFixtures.h"

namespace {

using TMatrix = std::array<double, 16>;  // column-major, as GL keeps it

TMatrix Identity() {
  TMatrix M{};
  M[0] = M[5] = M[10] = M[15] = 1;
  return M;
}

TMatrix Multiply(const TMatrix& A, const TMatrix& B) {
  TMatrix M{};
  for (int C = 0; C < 4; ++C)
    for (int R = 0; R < 4; ++R)
      for (int K = 0; K < 4; ++K) M[C * 4 + R] += A[K * 4 + R] * B[C * 4 + K];
  return M;
}

TMatrix Translate(double X, double Y, double Z) {
  TMatrix M = Identity();
  M[12] = X, M[13] = Y, M[14] = Z;
  return M;
}

TMatrix Scale(double S) {
  TMatrix M = Identity();
  M[0] = M[5] = M[10] = S;
  return M;
}

// Rotation by Degrees about the axis (X, Y, Z), normalised, as glRotate defines it.
TMatrix Rotate(double Degrees, double X, double Y, double Z) {
  const double L = std::sqrt(X * X + Y * Y + Z * Z);
  X /= L, Y /= L, Z /= L;
  const double A = Degrees * 3.14159265358979323846 / 180, C = std::cos(A), S = std::sin(A);
  TMatrix M = Identity();
  M[0] = X * X * (1 - C) + C, M[4] = X * Y * (1 - C) - Z * S, M[8] = X * Z * (1 - C) + Y * S;
  M[1] = Y * X * (1 - C) + Z * S, M[5] = Y * Y * (1 - C) + C, M[9] = Y * Z * (1 - C) - X * S;
  M[2] = X * Z * (1 - C) - Y * S, M[6] = Y * Z * (1 - C) + X * S, M[10] = Z * Z * (1 - C) + C;
  return M;
}

// Records, at every model triangle sent, the modelview matrix and the first vertex's x, which
// the fixture models set to their slot number. Wraps the real entry points and forwards.
struct TDrawRecord {
  TMatrix Matrix;
  int Slot;
};
std::vector<TDrawRecord>* Records = nullptr;
decltype(GL.glBegin) RealBegin = nullptr;
decltype(GL.glVertex3f) RealVertex = nullptr;
bool AwaitingVertex = false;

void RecordingBegin(GLenum Mode) {
  float M[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, M);
  TDrawRecord Record;
  for (int I = 0; I < 16; ++I) Record.Matrix[I] = M[I];
  Record.Slot = -1;
  Records->push_back(Record);
  AwaitingVertex = true;
  RealBegin(Mode);
}

void RecordingVertex(GLfloat X, GLfloat Y, GLfloat Z) {
  if (AwaitingVertex) Records->back().Slot = static_cast<int>(std::lround(X));
  AwaitingVertex = false;
  RealVertex(X, Y, Z);
}

class TDrawRecorder {
 public:
  TDrawRecorder() {
    Records = &Draws;
    RealBegin = GL.glBegin;
    RealVertex = GL.glVertex3f;
    GL.glBegin = RecordingBegin;
    GL.glVertex3f = RecordingVertex;
  }
  ~TDrawRecorder() {
    GL.glBegin = RealBegin;
    GL.glVertex3f = RealVertex;
    Records = nullptr;
  }
  std::vector<TDrawRecord> Draws;
};

// The design's slot table: the file each slot is loaded from.
const char* const SlotFiles[ModelCount] = {"stol.3ds",   "mirror.3ds",  "sun.3ds",     "moon.3ds",   "mercury.3ds",
                                           "venus.3ds",  "earth.3ds",   "mars.3ds",    "jupiter.3ds", "saturn.3ds",
                                           "uran.3ds",   "neptun.3ds",  "teapot.3ds"};

// The scene from its start (SceneGLTest: no models, no room, the shipped programs).
class Scene : public SceneGLTest {
 protected:
  // One model file per slot of the design's table, each a single triangle whose first vertex
  // has x = the slot number; its object is named after its file.
  void WriteSlotModels(const TTempDir& Dir) {
    for (int Slot = 0; Slot < ModelCount; ++Slot) {
      T3DSFileData File;
      T3DSMeshData Mesh;
      Mesh.Name = std::string(SlotFiles[Slot]).substr(0, 10);
      const float X = static_cast<float>(Slot);
      Mesh.Vertices = {{X, 0, 0}, {X + 1, 0, 0}, {X, 1, 0}};
      Mesh.Faces = {{0, 1, 2}};
      File.Meshes.push_back(Mesh);
      Write3DSFile(Dir.File(SlotFiles[Slot]), File);
    }
  }
  void LoadSlotModels() {
    TTempDir Dir;
    WriteSlotModels(Dir);
    TScopedWorkingDir Cwd(Dir.Path());
    LoadModels();
  }
};

void ExpectMatrix(const TMatrix& Seen, const TMatrix& Want, const std::string& What) {
  for (int I = 0; I < 16; ++I)
    EXPECT_NEAR(Seen[I], Want[I], 1e-3 * (1 + std::fabs(Want[I]))) << What << " element " << I;
}

// Each slot holds the model of its file in the design's table, whatever order the files lie
// in: a slot loaded from another file shows that file's object.
TEST_F(Scene, LoadModelsFillsTheThirteenSlotsInOrder) {
  LoadSlotModels();
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    SCOPED_TRACE(SlotFiles[Slot]);
    const auto& Model = SceneResources.Models[Slot];
    ASSERT_TRUE(Model);
    ASSERT_EQ(Model->ObjectCount(), 1);
    EXPECT_EQ(Model->Objects[0]->Name, std::string(SlotFiles[Slot]).substr(0, 10));
    EXPECT_EQ(Model->Objects[0]->Vertices[0].X, static_cast<float>(Slot));
  }
}

TEST_F(Scene, AModelThatCannotBeLoadedIsNamedOnceAndStaysEmpty) {
  TTempDir Dir;
  WriteSlotModels(Dir);
  std::filesystem::remove(Dir.File("venus.3ds"));
  Dir.Write("saturn.3ds", std::string("this is not a 3DS file"));
  TScopedWorkingDir Cwd(Dir.Path());
  TRecordingMessageBox Box;
  testing::internal::CaptureStderr();
  LoadModels();
  const std::string Errors = testing::internal::GetCapturedStderr();
  for (const char* Missing : {"venus.3ds", "saturn.3ds"}) {
    const size_t First = Errors.find(Missing);
    EXPECT_NE(First, std::string::npos) << Errors;
    EXPECT_EQ(Errors.find(Missing, First + 1), std::string::npos) << Errors;
  }
  EXPECT_EQ(Errors.find("mars.3ds"), std::string::npos) << Errors;
  EXPECT_TRUE(Box.Messages.empty());
  const auto& Models = SceneResources.Models;
  ASSERT_TRUE(Models[5] && Models[9]);
  EXPECT_EQ(Models[5]->ObjectCount(), 0);
  EXPECT_EQ(Models[9]->ObjectCount(), 0);
  EXPECT_EQ(Models[10]->ObjectCount(), 1);
}

TEST_F(Scene, EachBodyIsDrawnInItsPlaceAndTheStackIsLeftAsFound) {
  LoadSlotModels();
  TPlanetMotion& Planets = SceneMotion.Planets;
  Planets.MercuryAngle = 10, Planets.VenusAngle = 20, Planets.EarthAngle = 30;
  Planets.MoonAngle = 40, Planets.MarsAngle = 50, Planets.JupiterAngle = 60;
  Planets.SaturnAngle = 70, Planets.UranusAngle = 80, Planets.NeptuneAngle = 90;
  Planets.PlanetsRunning = false;
  // Some view, so the drawing is seen to start from the current matrix.
  GL.gluLookAt(30, -40, 50, 0, 0, 0, 0, 0, 1);
  float ViewF[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, ViewF);
  TMatrix View;
  for (int I = 0; I < 16; ++I) View[I] = ViewF[I];
  GLint DepthBefore = 0;
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthBefore);

  TDrawRecorder Recorder;
  DrawSun();
  DrawTable();
  DrawTeapot1();
  DrawTeapot2();
  DrawSolarSystem(false);

  struct TExpected {
    int Slot;
    TMatrix Matrix;
    const char* Name;
  };
  auto Body = [&](double Angle, double R, double S, bool Upright) {
    TMatrix M = Multiply(View, Multiply(Rotate(Angle, 0, 0, 1), Multiply(Translate(R, R, 0), Scale(S))));
    return Upright ? Multiply(M, Rotate(90, 1, 0, 0)) : M;
  };
  auto Teapot = [&](double X, double Y, double Z, double Spin) {
    return Multiply(View, Multiply(Translate(X, Y, Z),
                                   Multiply(Rotate(90, 1, 0, 0),
                                            Multiply(Translate(4, 0, 4),
                                                     Multiply(Rotate(Spin, 0, 1, 0),
                                                              Multiply(Translate(-4, 0, -4), Scale(1.5)))))));
  };
  const TMatrix Earth = Body(30, 29.8, 0.1, false);
  const std::vector<TExpected> Expected = {
      {2, View, "sun"},
      {0, Multiply(View, Multiply(Translate(150, -70, -100), Multiply(Rotate(90, 1, 0, 0), Scale(10)))), "table"},
      {12, Teapot(120, 0, -60, 30), "first teapot"},
      {12, Teapot(100, -40, -20, -30), "second teapot"},
      {4, Body(10, 19.4, 0.0185, false), "Mercury"},
      {5, Body(20, 25.8, 0.047, false), "Venus"},
      {6, Earth, "Earth"},
      {3, Multiply(Earth, Multiply(Rotate(40, 0, 0, 1), Multiply(Translate(12, 12, 0), Scale(0.1)))), "Moon"},
      {7, Body(50, 27, 0.0235, false), "Mars"},
      {8, Body(60, 45.9, 0.59, true), "Jupiter"},
      {9, Body(70, 78, 0.47, true), "Saturn"},
      {10, Body(80, 100, 0.2, false), "Uranus"},
      {11, Body(90, 130, 0.19, false), "Neptune"},
  };
  ASSERT_EQ(Recorder.Draws.size(), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(Recorder.Draws[I].Slot, Expected[I].Slot) << Expected[I].Name;
    ExpectMatrix(Recorder.Draws[I].Matrix, Expected[I].Matrix, Expected[I].Name);
  }
  GLint DepthAfter = 0;
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthAfter);
  EXPECT_EQ(DepthAfter, DepthBefore);
  float After[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, After);
  for (int I = 0; I < 16; ++I) EXPECT_EQ(After[I], ViewF[I]);
}

TEST_F(Scene, DrawSceneDrawsRoomTableSunAndPlanetsButNeverTheMirrorOrTheTeapot) {
  LoadSlotModels();
  TDrawRecorder Recorder;
  DrawScene();
  std::vector<int> Slots;
  for (const TDrawRecord& Draw : Recorder.Draws) Slots.push_back(Draw.Slot);
  EXPECT_EQ(Slots, (std::vector<int>{0, 2, 4, 5, 6, 3, 7, 8, 9, 10, 11}));
}

TEST_F(Scene, EmptySlotsAreSkipped) {
  // Start-up stopped while loading slot 5: the later slots were never created.
  LoadSlotModels();
  for (int Slot = 6; Slot < ModelCount; ++Slot) SceneResources.Models[Slot].reset();
  TDrawRecorder Recorder;
  DrawScene();
  DrawTeapot1();
  DrawTeapot2();
  std::vector<int> Slots;
  for (const TDrawRecord& Draw : Recorder.Draws) Slots.push_back(Draw.Slot);
  // The Moon (slot 3) still circles where the Earth would be.
  EXPECT_EQ(Slots, (std::vector<int>{0, 2, 4, 5, 3}));
}

// The nine angles in table order and their increments per scene draw.
struct TAngleRow {
  const char* Name;
  double TPlanetMotion::*Angle;
  double Normal, Fast;
  double Now() const { return SceneMotion.Planets.*Angle; }
};
using P = TPlanetMotion;
const TAngleRow AngleRows[] = {
    {"Mercury", &P::MercuryAngle, 1.6, 20},  {"Venus", &P::VenusAngle, 1.2, 2},
    {"Earth", &P::EarthAngle, 1.0, 0},       {"Moon", &P::MoonAngle, 13, 10},
    {"Mars", &P::MarsAngle, 0.8, 1},         {"Jupiter", &P::JupiterAngle, 0.45, 4},
    {"Saturn", &P::SaturnAngle, 0.33, 6},    {"Uranus", &P::UranusAngle, 0.23, 4},
    {"Neptune", &P::NeptuneAngle, 0.18, 2},
};

TEST_F(Scene, EachSolarSystemDrawAdvancesEveryAngleByItsModesIncrement) {
  for (bool Fast : {false, true}) {
    for (bool Running : {true, false}) {
      SCOPED_TRACE(std::string(Fast ? "fast" : "normal") + (Running ? ", running" : ", paused"));
      SceneMotion = TSceneMotion();
      SceneMotion.Planets.PlanetsRunning = Running;
      DrawSolarSystem(Fast);
      DrawSolarSystem(Fast);
      for (const TAngleRow& Row : AngleRows)
        EXPECT_DOUBLE_EQ(Row.Now(), Running ? 2 * (Fast ? Row.Fast : Row.Normal) : 0) << Row.Name;
      EXPECT_EQ(SceneMotion.Planets.PlanetsRunning, Running);
    }
  }
}

// The mode and the pause by frame: 1170 normal, 1171 to 2439 fast (and cannot be paused),
// 2440 normal again.
struct TModeCase {
  int Frame;
  bool Fast;
};

TEST_F(Scene, DrawSceneChoosesTheModeByFrameAndForcesTheRunInTheFastWindow) {
  const TModeCase Cases[] = {{0, false}, {1170, false}, {1171, true}, {1800, true},
                             {2439, true}, {2440, false}, {100000, false}};
  for (const TModeCase& Case : Cases) {
    for (bool Running : {true, false}) {
      SCOPED_TRACE("frame " + std::to_string(Case.Frame) + (Running ? " running" : " paused"));
      SceneMotion = TSceneMotion();
      SceneMotion.FrameCount = Case.Frame;
      SceneMotion.Planets.PlanetsRunning = Running;
      DrawScene();
      const bool Advances = Running || Case.Fast;
      for (const TAngleRow& Row : AngleRows)
        EXPECT_DOUBLE_EQ(Row.Now(), Advances ? (Case.Fast ? Row.Fast : Row.Normal) : 0) << Row.Name;
      EXPECT_EQ(SceneMotion.Planets.PlanetsRunning, Advances);
    }
  }
}

class SceneFrames : public Scene {};

// Per frame: one scene draw in the bloom pass (before the frame count goes up), six for the
// cube faces and one for the final view.
struct TFrameCase {
  int FrameBefore;   // FrameCount when the frame starts
  bool Paused;       // P was pressed once before the frame
  int NormalDraws;   // scene draws of the frame in normal mode
  int FastDraws;     // and in fast mode
};

TEST_F(SceneFrames, EveryFrameAdvancesTheAnglesEightIncrementsInTheModeOfEachDraw) {
  LoadSlotModels();
  const TFrameCase Cases[] = {
      {0, false, 8, 0},    {500, false, 8, 0},    {1169, false, 8, 0},  {1170, false, 1, 7},
      {1171, false, 0, 8}, {2438, false, 0, 8},   {2439, false, 7, 1},  {2440, false, 8, 0},
      // P paused the planets: they stay put outside the fast window, and race inside it. In
      // the tick that enters the window the bloom draw still finds them paused (its look
      // ahead to the final view's angles leaves the pause as it was); in the tick that leaves
      // it the bloom draw still forces them on, and they stay on.
      {500, true, 0, 0},   {1170, true, 0, 7},    {1500, true, 0, 8},   {2439, true, 7, 1},
      {3000, true, 0, 0},
  };
  for (const TFrameCase& Case : Cases) {
    SCOPED_TRACE("frame " + std::to_string(Case.FrameBefore) + (Case.Paused ? " paused" : " running"));
    SceneMotion = TSceneMotion();
    SceneMotion.FrameCount = Case.FrameBefore;
    if (Case.Paused) {
      TForm1 Form;
      Form.OnKeyDown(80, 0);  // P, between two frames
      ASSERT_FALSE(SceneMotion.Planets.PlanetsRunning);
    }
    RenderFrame(ContextSize, ContextSize);
    EXPECT_EQ(SceneMotion.FrameCount, Case.FrameBefore + 1);
    for (const TAngleRow& Row : AngleRows)
      EXPECT_NEAR(Row.Now(), Case.NormalDraws * Row.Normal + Case.FastDraws * Row.Fast, 1e-9) << Row.Name;
  }
}

TEST_F(SceneFrames, InTheFastWindowTheEarthAndTheTeapotsStandStillWhileTheMoonMoves) {
  LoadSlotModels();
  SceneMotion.FrameCount = 1500;
  SceneMotion.Planets.EarthAngle = 123;
  TDrawRecorder Recorder;
  RenderFrame(ContextSize, ContextSize);
  EXPECT_EQ(SceneMotion.Planets.EarthAngle, 123);
  EXPECT_NEAR(SceneMotion.Planets.MoonAngle, 80, 1e-9);
  // The teapot model is drawn both teapots in the bloom pass, the second in the final
  // view's composite and in each cube-map face that has it in sight (the faces skip what
  // lies outside their view; it is in sight of at least one), the mirror once.
  int TeapotDraws = 0;
  for (const TDrawRecord& Draw : Recorder.Draws) TeapotDraws += Draw.Slot == 12;
  EXPECT_GE(TeapotDraws, 2 + 1 + 1 + 1);
  EXPECT_LE(TeapotDraws, 2 + 7 + 1);
}

// The glow is added over the final view, so each body's glow has to lie where the body is
// drawn there: the bloom source draws every body (and the Moon) at the angle the same frame's
// final view draws it at. Both use the frame's one view, so the two draws of a body see the
// same modelview matrix. Frames in the normal and the fast mode, those that enter and leave
// the fast window, and one with the planets paused.
TEST_F(SceneFrames, TheGlowSourceDrawsEachBodyWhereTheFinalViewDrawsIt) {
  LoadSlotModels();
  struct TCase {
    int FrameBefore;
    bool Paused;
  };
  for (const TCase Case : {TCase{0, false}, TCase{1170, false}, TCase{1500, false},
                           TCase{2439, false}, TCase{1170, true}}) {
    SCOPED_TRACE("frame " + std::to_string(Case.FrameBefore) + (Case.Paused ? " paused" : ""));
    SceneMotion = TSceneMotion();
    SceneMotion.FrameCount = Case.FrameBefore;
    SceneMotion.Planets.PlanetsRunning = !Case.Paused;
    TDrawRecorder Recorder;
    size_t BloomEnd = 0, CubeMapEnd = 0;
    TFrameHooks Hooks;
    Hooks.StageEnded = [&](TFrameStage Stage) {
      if (Stage == TFrameStage::BloomPass) BloomEnd = Recorder.Draws.size();
      if (Stage == TFrameStage::CubeMapPass) CubeMapEnd = Recorder.Draws.size();
    };
    RenderFrame(ContextSize, ContextSize, Hooks);
    // The one draw of Slot between From and To.
    const auto DrawOf = [&](int Slot, size_t From, size_t To) -> const TDrawRecord* {
      const TDrawRecord* Found = nullptr;
      for (size_t I = From; I < To; ++I)
        if (Recorder.Draws[I].Slot == Slot) {
          EXPECT_EQ(Found, nullptr) << "slot " << Slot << " drawn twice in one stage";
          Found = &Recorder.Draws[I];
        }
      return Found;
    };
    for (int Slot = 3; Slot <= 11; ++Slot) {
      const TDrawRecord* Glow = DrawOf(Slot, 0, BloomEnd);
      const TDrawRecord* Seen = DrawOf(Slot, CubeMapEnd, Recorder.Draws.size());
      ASSERT_TRUE(Glow && Seen) << "slot " << Slot;
      for (int I = 0; I < 16; ++I)
        EXPECT_NEAR(Glow->Matrix[I], Seen->Matrix[I], 1e-3) << "slot " << Slot << " element " << I;
    }
  }
}

}  // namespace
