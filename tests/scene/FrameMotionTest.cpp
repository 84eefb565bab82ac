// The scene's motion and its frame description, with no GL: how the angles advance per scene
// draw and per frame, the fast window and the pause, what each pass of a frame draws and
// where, and which draws a view cannot see.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/Bodies.h"
#include "scene/Camera.h"
#include "scene/FrameBuilder.h"
#include "scene/Placements.h"

namespace {

// Every slot with a unit sphere at its model's origin.
TSceneBounds UnitBounds() {
  TSceneBounds Bounds;
  for (TBoundingSphere& Sphere : Bounds.Slots) Sphere = {0, 0, 0, 1};
  return Bounds;
}

TFrameView Next(TSceneMotion& Motion, const TSceneBounds& Bounds = UnitBounds()) {
  return NextFrame(Motion, Bounds, 640, 480, SceneProjection(640, 480));
}

// The angles in table order and their increments per scene draw.
struct TAngleRow {
  const char* Name;
  int Body;
  double Normal, Fast;
};
const TAngleRow AngleRows[] = {
    {"Mercury", 2, 1.6, 20}, {"Venus", 3, 1.2, 2},    {"Earth", 4, 1.0, 0},
    {"Moon", 1, 13, 10},     {"Mars", 5, 0.8, 1},     {"Jupiter", 6, 0.45, 4},
    {"Saturn", 7, 0.33, 6},  {"Uranus", 8, 0.23, 4},  {"Neptune", 9, 0.18, 2},
};

TEST(SceneMotion, EachSceneDrawAdvancesEveryAngleByItsModesIncrementAndTheSunNever) {
  // The mode and the pause by frame: 1170 normal, 1171 to 2439 fast (and cannot be paused),
  // 2440 normal again.
  const std::pair<int, bool> Cases[] = {{0, false},   {1170, false}, {1171, true},    {1800, true},
                                        {2439, true}, {2440, false}, {100000, false}};
  for (const auto& Case : Cases)
    for (bool Running : {true, false}) {
      SCOPED_TRACE("frame " + std::to_string(Case.first) + (Running ? " running" : " paused"));
      TPlanetMotion Planets;
      Planets.PlanetsRunning = Running;
      AdvancePlanets(Planets, Case.first);
      AdvancePlanets(Planets, Case.first);
      const bool Advances = Running || Case.second;
      for (const TAngleRow& Row : AngleRows)
        EXPECT_DOUBLE_EQ(Planets.Angles[Row.Body], Advances ? 2 * (Case.second ? Row.Fast : Row.Normal) : 0)
            << Row.Name;
      EXPECT_EQ(Planets.Angles[SunBody], 0);
      EXPECT_EQ(Planets.PlanetsRunning, Advances);
    }
}

// Per frame: one scene draw for the glow source (before the frame count goes up), six for the
// cube faces and one for the final view.
struct TFrameCase {
  int FrameBefore;  // FrameCount when the frame starts
  bool Paused;      // P was pressed before the frame
  int NormalDraws;  // scene draws of the frame in normal mode
  int FastDraws;    // and in fast mode
};

TEST(SceneMotion, EveryFrameAdvancesTheAnglesEightIncrementsInTheModeOfEachDraw) {
  const TFrameCase Cases[] = {
      {0, false, 8, 0},    {500, false, 8, 0},  {1169, false, 8, 0}, {1170, false, 1, 7},
      {1171, false, 0, 8}, {2438, false, 0, 8}, {2439, false, 7, 1}, {2440, false, 8, 0},
      // Paused: they stay put outside the fast window, and race inside it. In the frame that
      // enters the window the first draw still finds them paused; in the frame that leaves
      // it the first draw still forces them on, and they stay on.
      {500, true, 0, 0},   {1170, true, 0, 7},  {1500, true, 0, 8},  {2439, true, 7, 1},
      {3000, true, 0, 0},
  };
  for (const TFrameCase& Case : Cases) {
    SCOPED_TRACE("frame " + std::to_string(Case.FrameBefore) + (Case.Paused ? " paused" : " running"));
    TSceneMotion Motion;
    Motion.FrameCount = Case.FrameBefore;
    Motion.Planets.PlanetsRunning = !Case.Paused;
    const TFrameView Frame = Next(Motion);
    EXPECT_EQ(Motion.FrameCount, Case.FrameBefore + 1);
    EXPECT_EQ(Frame.Frame, Case.FrameBefore + 1);
    for (const TAngleRow& Row : AngleRows)
      EXPECT_NEAR(Motion.Planets.Angles[Row.Body], Case.NormalDraws * Row.Normal + Case.FastDraws * Row.Fast, 1e-9)
          << Row.Name;
  }
}

// The glow source and the final view draw every body at the same angles (the final view's),
// so the glow lies on its body; each cube face draws at its own draw's angles.
TEST(FrameView, TheGlowSourceSharesTheFinalViewsPlacesAndEachFaceHasItsOwn) {
  TSceneMotion Motion;
  Motion.FrameCount = 1500;  // fast: Mercury moves 20 degrees a draw
  const TPlanetMotion Start = Motion.Planets;
  const TFrameView Frame = Next(Motion);
  const TSceneDraw& Glow = Frame.Bloom.Scene;
  const TSceneDraw& Final = Frame.Final.Composite.Scene;
  ASSERT_EQ(Glow.Models.size(), Final.Models.size());
  for (size_t I = 0; I < Glow.Models.size(); ++I) {
    EXPECT_EQ(Glow.Models[I].Slot, Final.Models[I].Slot);
    for (int E = 0; E < 16; ++E) EXPECT_EQ(Glow.Models[I].ModelView.M[E], Final.Models[I].ModelView.M[E]);
  }
  // Face k draws Mercury at the angle after k + 2 steps; its model matrix, seen from the
  // face's view, is the placement at that angle.
  const TFrameMotion Plan = PlanFrameMotion(Start, 1500);
  for (int Face = 0; Face < CubeFaceCount; ++Face) {
    const TCompositeDraw& Composite = Frame.CubeFaces[Face].Composite;
    EXPECT_DOUBLE_EQ(Plan.AtDraw[1 + Face].Angles[2], 20.0 * (Face + 2));
    const TMatrix4 Want = CubeFaceView(Face, CubeCapturePoint) * BodyModels(Plan.AtDraw[1 + Face])[1].Model;
    const TModelDraw& Mercury = Composite.Scene.Models[2];
    ASSERT_EQ(Mercury.Slot, BodySlot(2));
    for (int E = 0; E < 16; ++E) EXPECT_DOUBLE_EQ(Mercury.ModelView.M[E], Want.M[E]) << "face " << Face;
  }
  // Programs by pass.
  EXPECT_EQ(Glow.Program, TProgramId::Bloom);
  EXPECT_EQ(Final.Program, TProgramId::TextureComb);
}

TEST(FrameView, EachSceneDrawListsTheTableTheSunAndTheBodiesMoonAfterEarth) {
  TSceneMotion Motion;
  const TFrameView Frame = Next(Motion);
  std::vector<int> Slots;
  for (const TModelDraw& Draw : Frame.Final.Composite.Scene.Models) Slots.push_back(Draw.Slot);
  EXPECT_EQ(Slots, (std::vector<int>{0, 2, 4, 5, 6, 3, 7, 8, 9, 10, 11}));
  EXPECT_EQ(Frame.Final.MirrorTeapot.Slot, TeapotSlot);
  EXPECT_EQ(Frame.Final.Composite.SecondTeapot.Slot, TeapotSlot);
}

// Only the cube faces skip what they cannot see: a face sees a 60-degree slice, so every body
// lies outside most faces, and none is outside all six unless it is outside the room's reach.
TEST(FrameView, OnlyTheCubeFacesMarkWhatLiesOutsideTheirView) {
  TSceneMotion Motion;
  const TFrameView Frame = Next(Motion);
  for (const TModelDraw& Draw : Frame.Final.Composite.Scene.Models) EXPECT_FALSE(Draw.OutsideView);
  for (const TModelDraw& Draw : Frame.Bloom.Scene.Models) EXPECT_FALSE(Draw.OutsideView);
  int Marked = 0, Drawn = 0;
  for (const TCubeFaceView& Face : Frame.CubeFaces)
    for (const TModelDraw& Draw : Face.Composite.Scene.Models) (Draw.OutsideView ? Marked : Drawn) += 1;
  EXPECT_GT(Marked, Drawn);
  EXPECT_GT(Drawn, 0);
  // A slot with nothing to draw (negative radius) is never marked.
  TSceneBounds Empty;
  TSceneMotion Again;
  const TFrameView Unbounded = Next(Again, Empty);
  for (const TCubeFaceView& Face : Unbounded.CubeFaces)
    for (const TModelDraw& Draw : Face.Composite.Scene.Models) EXPECT_FALSE(Draw.OutsideView);
}

// The frame's eye is the camera after this frame's tour step, and every view the camera makes
// is that one eye's.
TEST(FrameView, TheFramesEyeIsTheCameraAfterItsTourStep) {
  TSceneMotion Motion;
  Motion.FrameCount = 100;  // phase A moves the elevation
  TSceneMotion Stepped = Motion;
  StepCameraTour(Stepped);
  const TEyePos Want = UpdateEye(Stepped);
  const TFrameView Frame = Next(Motion);
  EXPECT_EQ(Frame.Eye.X, Want.X);
  EXPECT_EQ(Frame.Eye.Y, Want.Y);
  EXPECT_EQ(Frame.Eye.Z, Want.Z);
  EXPECT_EQ(Motion.EyePos.Z, Want.Z);
  const TMatrix4 View = CameraView(Want);
  EXPECT_EQ(Frame.Bloom.View.M, View.M);
  EXPECT_EQ(Frame.Final.Composite.View.M, View.M);
}

// The one table gives every slot its file and every body a parent drawn before or around it.
TEST(BodyTable, SlotsFollowTheTableAndEveryParentIsTheSunOrCirclesIt) {
  EXPECT_STREQ(ModelFile(TableSlot), "stol.3ds");
  EXPECT_STREQ(ModelFile(MirrorSlot), "mirror.3ds");
  EXPECT_STREQ(ModelFile(TeapotSlot), "teapot.3ds");
  EXPECT_STREQ(ModelFile(BodySlot(EarthBody)), "earth.3ds");
  EXPECT_STREQ(Bodies[EarthBody].Name, "Earth");
  EXPECT_EQ(Bodies[SunBody].Parent, NoParent);
  for (int Body = 1; Body < BodyCount; ++Body) {
    const int Parent = Bodies[Body].Parent;
    ASSERT_TRUE(Parent >= 0 && Parent < BodyCount) << Bodies[Body].Name;
    EXPECT_TRUE(Parent == SunBody || Bodies[Parent].Parent == SunBody) << Bodies[Body].Name;
  }
  EXPECT_EQ(BodyModels(TPlanetMotion()).size(), static_cast<size_t>(BodyCount));
}

}  // namespace

namespace {

// The state at frame N is worked out by replaying the tour: it is the state a run that drew
// N frames reached, and describing it again draws the same frame.
TEST(SceneMotion, MotionAtAFrameIsWhatARunOfThatManyFramesReached) {
  TSceneMotion Run;
  TFrameView Last;
  for (int Frame = 1; Frame <= 1200; ++Frame) Last = Next(Run);
  const TReplayedMotion Replayed = MotionAtFrame(1200);
  EXPECT_EQ(Replayed.Motion.FrameCount, 1200);
  EXPECT_EQ(Replayed.Motion.CameraElevation, Run.CameraElevation);
  EXPECT_EQ(Replayed.Motion.CameraAzimuth, Run.CameraAzimuth);
  EXPECT_EQ(Replayed.Motion.CameraDistance, Run.CameraDistance);
  EXPECT_EQ(Replayed.Motion.Planets.Angles, Run.Planets.Angles);
  const TMatrix4 Projection = SceneProjection(640, 480);
  const TFrameView Again =
      DescribeFrame(Replayed.Motion, Replayed.Draws, UnitBounds(), 640, 480, Projection, Projection);
  EXPECT_EQ(Again.Frame, Last.Frame);
  EXPECT_EQ(Again.Final.Composite.View.M, Last.Final.Composite.View.M);
  for (int Face = 0; Face < CubeFaceCount; ++Face)
    EXPECT_EQ(Again.CubeFaces[Face].Composite.Scene.Models[2].ModelView.M,
              Last.CubeFaces[Face].Composite.Scene.Models[2].ModelView.M);
}

}  // namespace
