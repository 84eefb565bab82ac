// What the scene holds and how it moves: the slots and their files, where each body is drawn,
// how the angles advance per scene draw and per frame, the fast window and the pause.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/Frame.h"
#include "render/gl1/Scene.h"
#include "tests/render/RenderFixtures.h"

namespace {

using TMatrix = std::array<double, 16>;  // column-major, as GL keeps it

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
static_assert(ModelCount == 13, "the design's thirteen slots");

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

// The backend sends the models of a scene draw in the description's order, each under the
// description's matrix, and leaves the modelview matrix and its stack as it found them.
TEST_F(Scene, ASceneDrawSendsEachModelInOrderUnderItsMatrix) {
  LoadSlotModels();
  const TFrameView Frame = NextTestFrame();
  const TSceneDraw& Scene = Frame.Final.Composite.Scene;
  float ViewF[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, ViewF);
  GLint DepthBefore = 0;
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthBefore);

  TDrawRecorder Recorder;
  DrawSceneView(Scene);
  ASSERT_EQ(Recorder.Draws.size(), Scene.Models.size());
  std::vector<int> Slots;
  for (size_t I = 0; I < Scene.Models.size(); ++I) {
    Slots.push_back(Recorder.Draws[I].Slot);
    EXPECT_EQ(Recorder.Draws[I].Slot, Scene.Models[I].Slot);
    for (int E = 0; E < 16; ++E)
      EXPECT_EQ(Recorder.Draws[I].Matrix[E], static_cast<float>(Scene.Models[I].ModelView.M[E]))
          << "slot " << Scene.Models[I].Slot << " element " << E;
  }
  // The room, the table, the sun, then the planets with the Moon after the Earth; never the
  // mirror or the teapot.
  EXPECT_EQ(Slots, (std::vector<int>{0, 2, 4, 5, 6, 3, 7, 8, 9, 10, 11}));
  GLint DepthAfter = 0;
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthAfter);
  EXPECT_EQ(DepthAfter, DepthBefore);
  float After[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, After);
  for (int I = 0; I < 16; ++I) EXPECT_EQ(After[I], ViewF[I]);
}

TEST_F(Scene, EmptySlotsAreSkipped) {
  // Start-up stopped while loading slot 5: the later slots were never created.
  LoadSlotModels();
  for (int Slot = 6; Slot < ModelCount; ++Slot) SceneResources.Models[Slot].reset();
  const TFrameView Frame = NextTestFrame();
  TDrawRecorder Recorder;
  DrawSceneView(Frame.Final.Composite.Scene);
  DrawModelView(Frame.Final.MirrorTeapot);
  DrawModelView(Frame.Final.Composite.SecondTeapot);
  std::vector<int> Slots;
  for (const TDrawRecord& Draw : Recorder.Draws) Slots.push_back(Draw.Slot);
  // The Moon (slot 3) still circles where the Earth would be.
  EXPECT_EQ(Slots, (std::vector<int>{0, 2, 4, 5, 3}));
}

class SceneFrames : public Scene {};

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
    RenderNextFrame(ContextSize, ContextSize, Hooks);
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
