// The tour's clock under the viewer's keys, with no GL: a paused tick shows the same frame
// again (with the camera as the input left it), a step moves one frame, a jump lands on the
// frame a run from the start shows, with the frame before it drawn unshown first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/Camera.h"
#include "scene/TourPlayer.h"

namespace {

TSceneBounds UnitBounds() {
  TSceneBounds Bounds;
  for (TBoundingSphere& Sphere : Bounds.Slots) Sphere = {0, 0, 0, 1};
  return Bounds;
}

TTourTick Tick(TTourPlayer& Player, TSceneMotion& Motion) {
  return Player.Tick(Motion, UnitBounds(), 640, 480, SceneProjection(640, 480), SceneProjection(640, 480));
}

bool SameMatrix(const TMatrix4& A, const TMatrix4& B) { return A.M == B.M; }

// Two frames draw the same when every draw's matrix and the eye are the same.
void ExpectSameFrame(const TFrameView& A, const TFrameView& B) {
  EXPECT_EQ(A.Frame, B.Frame);
  EXPECT_EQ(A.Eye.X, B.Eye.X);
  EXPECT_EQ(A.Eye.Y, B.Eye.Y);
  EXPECT_EQ(A.Eye.Z, B.Eye.Z);
  ASSERT_EQ(A.Final.Composite.Scene.Models.size(), B.Final.Composite.Scene.Models.size());
  for (size_t I = 0; I < A.Final.Composite.Scene.Models.size(); ++I)
    EXPECT_TRUE(SameMatrix(A.Final.Composite.Scene.Models[I].ModelView, B.Final.Composite.Scene.Models[I].ModelView))
        << "model " << I;
  for (int Face = 0; Face < CubeFaceCount; ++Face)
    for (size_t I = 0; I < A.CubeFaces[Face].Composite.Scene.Models.size(); ++I)
      EXPECT_TRUE(SameMatrix(A.CubeFaces[Face].Composite.Scene.Models[I].ModelView,
                             B.CubeFaces[Face].Composite.Scene.Models[I].ModelView))
          << "face " << Face << " model " << I;
  EXPECT_TRUE(SameMatrix(A.Bloom.MirrorGlow.ModelView, B.Bloom.MirrorGlow.ModelView));
}

TEST(TourPlayer, RunningTicksStepOneFrameEachAsNextFrameDoes) {
  TTourPlayer Player;
  TSceneMotion Motion, Reference;
  for (int I = 1; I <= 30; ++I) {
    const TTourTick T = Tick(Player, Motion);
    const TFrameView Want = NextFrame(Reference, UnitBounds(), 640, 480, SceneProjection(640, 480));
    EXPECT_TRUE(T.Stepped);
    EXPECT_TRUE(T.Unshown.empty());
    ExpectSameFrame(T.Shown, Want);
  }
  EXPECT_EQ(Motion.FrameCount, 30);
}

TEST(TourPlayer, PausedTicksShowTheSameFrameAndFollowTheCamera) {
  TTourPlayer Player;
  TSceneMotion Motion;
  TTourTick First;
  for (int I = 0; I < 1200; ++I) First = Tick(Player, Motion);  // into the planets' fast window
  Player.SetPaused(true);
  for (int I = 0; I < 5; ++I) {
    const TTourTick Again = Tick(Player, Motion);
    EXPECT_FALSE(Again.Stepped);
    ExpectSameFrame(Again.Shown, First.Shown);
  }
  EXPECT_EQ(Motion.FrameCount, 1200);
  // The steering still works: the eye follows the camera's distance, the bodies stay.
  Motion.CameraDistance += 10;
  const TTourTick Moved = Tick(Player, Motion);
  EXPECT_NE(Moved.Shown.Eye.X, First.Shown.Eye.X);
  EXPECT_EQ(Moved.Shown.Frame, First.Shown.Frame);
  for (int Face = 0; Face < CubeFaceCount; ++Face)
    for (size_t I = 0; I < First.Shown.CubeFaces[Face].Composite.Scene.Models.size(); ++I)
      EXPECT_TRUE(SameMatrix(Moved.Shown.CubeFaces[Face].Composite.Scene.Models[I].ModelView,
                             First.Shown.CubeFaces[Face].Composite.Scene.Models[I].ModelView));
  Player.SetPaused(false);
  EXPECT_EQ(Tick(Player, Motion).Shown.Frame, 1201);
}

TEST(TourPlayer, AStepWhilePausedMovesOneFrameAndStaysPaused) {
  TTourPlayer Player;
  TSceneMotion Motion, Reference;
  for (int I = 0; I < 40; ++I) {
    Tick(Player, Motion);
    NextFrame(Reference, UnitBounds(), 640, 480, SceneProjection(640, 480));
  }
  Player.SetPaused(true);
  Player.StepOnce();
  const TTourTick Stepped = Tick(Player, Motion);
  ExpectSameFrame(Stepped.Shown, NextFrame(Reference, UnitBounds(), 640, 480, SceneProjection(640, 480)));
  EXPECT_EQ(Tick(Player, Motion).Shown.Frame, 41);
  // Two steps asked for before a tick: both taken, the first drawn unshown.
  Player.StepOnce();
  Player.StepOnce();
  EXPECT_EQ(Player.Heading(41), 43);
  const TTourTick Two = Tick(Player, Motion);
  ASSERT_EQ(Two.Unshown.size(), 1u);
  EXPECT_EQ(Two.Unshown[0].Frame, 42);
  EXPECT_EQ(Two.Shown.Frame, 43);
}

struct TJumpCase {
  int32_t From, To;
};

TEST(TourPlayer, AJumpShowsTheFrameARunFromTheStartShowsAfterDrawingTheOneBefore) {
  const TJumpCase Cases[] = {{1714, 1713}, {1000, 1333}, {1400, 1067}, {50, 1}, {50, 2}, {0, 1714}};
  for (const TJumpCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.From) + " to " + std::to_string(Case.To));
    TTourPlayer Player;
    TSceneMotion Motion;
    for (int I = 0; I < Case.From; ++I) Tick(Player, Motion);
    // Input before the jump does not carry over: the frame is worked out from the start.
    Motion.CameraDistance += 37;
    Motion.Planets.PlanetsRunning = !Motion.Planets.PlanetsRunning;
    Player.JumpTo(Case.To);
    EXPECT_EQ(Player.Heading(Case.From), Case.To);
    const TTourTick T = Tick(Player, Motion);

    TSceneMotion Reference;
    TFrameView Before, Want;
    for (int I = 1; I <= Case.To; ++I) {
      Before = Want;
      Want = NextFrame(Reference, UnitBounds(), 640, 480, SceneProjection(640, 480));
    }
    ExpectSameFrame(T.Shown, Want);
    EXPECT_EQ(Motion.FrameCount, Reference.FrameCount);
    EXPECT_EQ(Motion.CameraDistance, Reference.CameraDistance);
    EXPECT_EQ(Motion.CameraAzimuth, Reference.CameraAzimuth);
    EXPECT_EQ(Motion.CameraElevation, Reference.CameraElevation);
    EXPECT_EQ(Motion.Planets.PlanetsRunning, Reference.Planets.PlanetsRunning);
    EXPECT_EQ(Motion.Planets.Angles, Reference.Planets.Angles);
    EXPECT_EQ(T.FromStart, Case.To - JumpLeadFrames <= 1);
    ASSERT_EQ(T.Unshown.size(), static_cast<size_t>(std::min(JumpLeadFrames, Case.To - 1)));
    if (!T.Unshown.empty()) ExpectSameFrame(T.Unshown.back(), Before);
  }
}

}  // namespace
