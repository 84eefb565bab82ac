// The camera: the eye position and its limit flags, the scripted tour, and the keyboard and
// mouse rules, each as a table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/CameraInput.h"
#include "app/Unit1.h"
#include "scene/Camera.h"
#include "render/gl1/SceneState.h"

namespace {

// Drives the camera state through UpdateEye, StepCameraTour and the form's key and mouse handlers,
// and compares it with tables of expected values. The tests share the one global SceneMotion, here
// under a shorter name, so each begins with ResetScene and then sets what its case needs. The tour
// takes its place in time from FrameCount, which the tests write before each step. UpdateEye sets
// the flags TooFar and TooClose and the handlers obey them, so handler tests can set them
// directly.
TSceneMotion& Motion = SceneMotion;

// ---- UpdateEye ----

struct TEyeCase {
  const char* Name;
  double Distance, Azimuth, Elevation;
  // Two rows with the same eye but different flags going in tell a flag that is kept from one that
  // is cleared.
  bool TooFarBefore, TooCloseBefore;
  double X, Y, Z;  // the eye, worked out by hand
  bool TooFarAfter, TooCloseAfter;
};

class UpdateEyeFlags : public ::testing::TestWithParam<TEyeCase> {};

TEST_P(UpdateEyeFlags, FollowTheBoxes) {
  const TEyeCase& C = GetParam();
  ResetScene();
  Motion.CameraDistance = C.Distance;
  Motion.CameraAzimuth = C.Azimuth;
  Motion.CameraElevation = C.Elevation;
  Motion.TooFar = C.TooFarBefore;
  Motion.TooClose = C.TooCloseBefore;
  const TEyePos Eye = UpdateEye(SceneMotion);
  EXPECT_EQ(Motion.TooFar, C.TooFarAfter);
  EXPECT_EQ(Motion.TooClose, C.TooCloseAfter);
  // The table gives the eye to three decimals, so the tolerance only has to cover that rounding.
  EXPECT_NEAR(Eye.X, C.X, 1e-3);
  EXPECT_NEAR(Eye.Y, C.Y, 1e-3);
  EXPECT_NEAR(Eye.Z, C.Z, 1e-3);
  // The eye returned and the eye stored in the shared state must be the same numbers, so no
  // tolerance is given.
  EXPECT_EQ(Motion.EyePos.X, Eye.X);
  EXPECT_EQ(Motion.EyePos.Y, Eye.Y);
  EXPECT_EQ(Motion.EyePos.Z, Eye.Z);
}

// acos(0) is a quarter turn; the table writes its angles as parts of it, so HalfPi * 2 / 3 is 60
// degrees.
const double HalfPi = std::acos(0.0);

// Along X the outer box ends at 605 and the inner one at 25. In the corner rows the azimuth is 45
// degrees and the elevation has sine 1/sqrt(3) and cosine sqrt(2/3). A distance of 20 sqrt(3) thus
// gives Z = 20 and X = Y = 20 sqrt(3) * sqrt(2/3) * sqrt(1/2) = 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateEyeFlags,
    ::testing::Values(
        // Start values: 200 cos 0.7 cos 1.9 and so on; between the boxes.
        TEyeCase{"StartBetweenBoxes", 200, 0.7, 1.9, true, true, -49.453, -41.654, 189.260, false, false},
        TEyeCase{"BeyondOuterOnX", 700, 0, 0, false, false, 700, 0, 0, true, false},
        TEyeCase{"BeyondOuterOnNegativeZ", 606, 0, -HalfPi, false, true, 0, 0, -606, true, false},
        // 60 degrees round, 30 up: 10 cos 60 cos 30, 10 sin 60 cos 30, 10 sin 30.
        TEyeCase{"InsideInner", 10, HalfPi * 2 / 3, HalfPi / 3, false, false, 4.330, 7.5, 5, false, true},
        // Negative distance: the eye on the far side; |coordinates| count.
        TEyeCase{"NegativeDistanceBeyondOuter", -700, 0, 0, false, false, -700, 0, 0, true, false},
        // Exactly on a face with nothing beyond: the flag stays as it was, either way.
        TEyeCase{"OnOuterFaceKeepsTrue", 605, 0, 0, true, false, 605, 0, 0, true, false},
        TEyeCase{"OnOuterFaceKeepsFalse", 605, 0, 0, false, false, 605, 0, 0, false, false},
        TEyeCase{"OnNegativeOuterFaceKeepsTrue", -605, 0, 0, true, false, -605, 0, 0, true, false},
        TEyeCase{"OnNegativeOuterFaceKeepsFalse", -605, 0, 0, false, false, -605, 0, 0, false, false},
        TEyeCase{"OnInnerFaceKeepsTrue", 25, 0, 0, false, true, 25, 0, 0, false, true},
        TEyeCase{"OnInnerFaceKeepsFalse", 25, 0, 0, false, false, 25, 0, 0, false, false},
        TEyeCase{"OnNegativeInnerFaceKeepsTrue", -25, 0, 0, false, true, -25, 0, 0, false, true},
        // The boxes are cubes, not spheres: (20, 20, 20) lies 34.6 from the origin but inside
        // the inner cube; (500, 500, 500) lies 866 away but inside the outer cube.
        TEyeCase{"CornerOfInnerCube", 20 * std::sqrt(3.0), HalfPi / 2, std::atan(1 / std::sqrt(2.0)),
                 false, false, 20, 20, 20, false, true},
        TEyeCase{"CornerOfOuterCube", 500 * std::sqrt(3.0), HalfPi / 2, std::atan(1 / std::sqrt(2.0)),
                 true, false, 500, 500, 500, false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- StepCameraTour: the path without input ----

enum TMotion { Still, ElevationUp, ElevationDown, AzimuthUp, AzimuthDown, DistanceUp, DistanceDown };

// Both ends are included, and each row must begin one frame after the row before it ends, because
// the test walks the rows as one unbroken run.
struct TPathRow {
  int First, Last;  // frames n, as FrameCount reads when the tour step runs
  TMotion Motion;
};

// The tour's path from the start values, frame by frame.
const TPathRow Path[] = {
    {0, 20, Still},           {21, 299, ElevationUp},    {300, 926, AzimuthDown},
    {927, 971, DistanceUp},   {972, 1010, Still},        {1011, 1049, ElevationDown},
    {1050, 1528, AzimuthUp},  {1529, 1713, DistanceDown}, {1714, 4000, Still},
};

// Compares the state with the values taken before a step. The comparison is exact, so Still means
// that none of the three changed even in the last bit. If several moved, the check on Moved fails
// and the first in the order elevation, azimuth, distance is reported.
TMotion ObservedMotion(double E0, double A0, double D0) {
  const int Moved =
      (Motion.CameraElevation != E0) + (Motion.CameraAzimuth != A0) + (Motion.CameraDistance != D0);
  EXPECT_LE(Moved, 1) << "more than one quantity moved in one step";
  if (Motion.CameraElevation > E0) return ElevationUp;
  if (Motion.CameraElevation < E0) return ElevationDown;
  if (Motion.CameraAzimuth > A0) return AzimuthUp;
  if (Motion.CameraAzimuth < A0) return AzimuthDown;
  if (Motion.CameraDistance > D0) return DistanceUp;
  if (Motion.CameraDistance < D0) return DistanceDown;
  return Still;
}

TEST(CameraTour, FollowsThePathTableWithoutInput) {
  ResetScene();
  for (const TPathRow& Row : Path)
    for (int N = Row.First; N <= Row.Last; ++N) {
      Motion.FrameCount = N;
      const double E0 = Motion.CameraElevation, A0 = Motion.CameraAzimuth, D0 = Motion.CameraDistance;
      StepCameraTour(SceneMotion);
      // Each step builds on the state left by the one before, so the first wrong frame ends the
      // test.
      ASSERT_EQ(ObservedMotion(E0, A0, D0), Row.Motion) << "frame " << N;
    }
}

struct TReached {
  int AfterFrame;
  double Elevation, Azimuth, Distance;
};

// The values follow from the path's frame counts. Elevation moves 0.005 a frame: frames 21 to 299
// are 279 steps, 1.9 + 1.395 = 3.295. Azimuth falls by 0.005 over 627 frames, from 0.7 to -2.435,
// but rises by 0.01 over 479 frames, to 2.355. Distance moves by 1: 45 frames out to 245, then 185
// back to 60.
TEST(CameraTour, ReachesTheTablesValues) {
  const TReached Checkpoints[] = {
      {20, 1.9, 0.7, 200},       {299, 3.295, 0.7, 200},    {926, 3.295, -2.435, 200},
      {971, 3.295, -2.435, 245}, {1049, 3.1, -2.435, 245},  {1528, 3.1, 2.355, 245},
      {1713, 3.1, 2.355, 60},    {3000, 3.1, 2.355, 60},
  };
  ResetScene();
  int N = 0;
  for (const TReached& C : Checkpoints) {
    // N runs on from one checkpoint to the next, so each frame is stepped once.
    for (; N <= C.AfterFrame; ++N) {
      Motion.FrameCount = N;
      StepCameraTour(SceneMotion);
    }
    EXPECT_NEAR(Motion.CameraElevation, C.Elevation, 1e-9) << "after frame " << C.AfterFrame;
    EXPECT_NEAR(Motion.CameraAzimuth, C.Azimuth, 1e-9) << "after frame " << C.AfterFrame;
    EXPECT_NEAR(Motion.CameraDistance, C.Distance, 1e-9) << "after frame " << C.AfterFrame;
  }
}

// In phase B the distance is brought back into 55..60 after an arrow key.
struct TReturnCase {
  const char* Name;
  uint16_t Key;
  double DistanceAfterKey;
  int FramesBack;
  double RestDistance;
};

class PhaseBReturn : public ::testing::TestWithParam<TReturnCase> {};

// Frame 1800 lies in the tour's final rest, at distance 60. Down makes it 70, and ten steps of 1
// bring it back to 60, the upper end of the range. Up makes it 50, and five steps bring it to 55,
// the lower end; it does not return to 60.
TEST_P(PhaseBReturn, TourPullsTheDistanceBack) {
  const TReturnCase& C = GetParam();
  ResetScene();
  for (int N = 0; N < 1800; ++N) {
    Motion.FrameCount = N;
    StepCameraTour(SceneMotion);
  }
  ASSERT_NEAR(Motion.CameraDistance, 60, 1e-9);
  TForm1 Form;
  UpdateEye(SceneMotion);  // the flags a frame would have left: neither box
  Form.OnKeyDown(C.Key, 0);
  EXPECT_EQ(Motion.CameraDistance, C.DistanceAfterKey);
  int N = 1800;
  // Checking before each step that the rest distance is not reached yet makes an early return fail
  // as well as a late one.
  for (int I = 0; I < C.FramesBack; ++I, ++N) {
    EXPECT_NE(Motion.CameraDistance, C.RestDistance) << "back too early, after " << I << " frames";
    Motion.FrameCount = N;
    StepCameraTour(SceneMotion);
  }
  EXPECT_EQ(Motion.CameraDistance, C.RestDistance);
  Motion.FrameCount = N;
  StepCameraTour(SceneMotion);
  EXPECT_EQ(Motion.CameraDistance, C.RestDistance) << "the tour kept moving after coming back";
  EXPECT_EQ(Form.CloseCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PhaseBReturn,
                         ::testing::Values(TReturnCase{"Down", 40, 70, 10, 60},
                                           TReturnCase{"Up", 38, 50, 5, 55}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- FormKeyDown ----

struct TKeyCase {
  const char* Name;
  uint16_t Key;
  bool TooFarFlag, TooCloseFlag;
  double DistanceAfter, SavedAfter;
  bool PlanetsAfter;
  int Closes;
};

class KeyRules : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeyRules, ChangeTheStateAsListed) {
  const TKeyCase& C = GetParam();
  ResetScene();
  Motion.CameraDistance = 120;
  // No row expects 7 afterwards, so a key that fails to record the distance is noticed.
  Motion.SavedDistance = 7;
  Motion.TooFar = C.TooFarFlag;
  Motion.TooClose = C.TooCloseFlag;
  TForm1 Form;
  Form.OnKeyDown(C.Key, 0);
  EXPECT_EQ(Motion.CameraDistance, C.DistanceAfter);
  EXPECT_EQ(Motion.SavedDistance, C.SavedAfter);
  EXPECT_EQ(Motion.Planets.PlanetsRunning, C.PlanetsAfter);
  EXPECT_EQ(Form.CloseCount(), C.Closes);
}

// Each flag blocks only the step that leads further its own way: TooFar stops Down (40) but not Up
// (38), and TooClose the reverse. A free step is 10 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRules,
    ::testing::Values(
        TKeyCase{"UpSteps", 38, false, false, 110, 110, true, 0},
        TKeyCase{"DownSteps", 40, false, false, 130, 130, true, 0},
        // Blocked steps still record the distance.
        TKeyCase{"UpWhileTooClose", 38, false, true, 120, 120, true, 0},
        TKeyCase{"DownWhileTooFar", 40, true, false, 120, 120, true, 0},
        TKeyCase{"UpWhileTooFar", 38, true, false, 110, 110, true, 0},
        TKeyCase{"DownWhileTooClose", 40, false, true, 130, 130, true, 0},
        TKeyCase{"PToggles", 80, false, false, 120, 120, false, 0},
        TKeyCase{"EscCloses", 27, false, false, 120, 120, true, 1},
        TKeyCase{"OtherKeyRecords", 65, false, false, 120, 120, true, 0},
        TKeyCase{"LeftArrowRecords", 37, false, false, 120, 120, true, 0},
        TKeyCase{"UnmappedKeyRecords", 0xFF, false, false, 120, 120, true, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(KeyRules, PTwiceRestores) {
  ResetScene();
  TForm1 Form;
  Form.OnKeyDown(80, 0);
  Form.OnKeyDown(80, 0);
  EXPECT_TRUE(Motion.Planets.PlanetsRunning);
}

TEST(KeyRules, EveryRepeatCounts) {
  ResetScene();
  Motion.CameraDistance = 200;
  TForm1 Form;
  for (int I = 0; I < 3; ++I) Form.OnKeyDown(38, 0);  // as auto-repeat delivers them
  EXPECT_EQ(Motion.CameraDistance, 170);
  EXPECT_EQ(Motion.SavedDistance, 170);
}

TEST(KeyRules, EscClosesOnceWhenRepeated) {
  ResetScene();
  TForm1 Form;
  Form.OnKeyDown(27, 0);
  Form.OnKeyDown(27, 0);
  EXPECT_EQ(Form.CloseCount(), 1);
}

// ---- FormMouseMove ----

struct TMouseCase {
  const char* Name;
  TShiftState Shift;
  int X, Y;
  double Saved;
  bool TooFarFlag, TooCloseFlag;
  double AzimuthAfter, ElevationAfter, DistanceAfter;
};

class MouseRules : public ::testing::TestWithParam<TMouseCase> {};

TEST_P(MouseRules, ChangeTheStateAsListed) {
  const TMouseCase& C = GetParam();
  ResetScene();
  Motion.SavedDistance = C.Saved;
  Motion.TooFar = C.TooFarFlag;
  Motion.TooClose = C.TooCloseFlag;
  TForm1 Form;
  Form.OnMouseDown(TMouseButton::mbLeft, C.Shift, C.X, C.Y);  // presses change nothing
  EXPECT_EQ(Motion.CameraAzimuth, 0.7);
  Form.OnMouseMove(C.Shift, C.X, C.Y);
  EXPECT_DOUBLE_EQ(Motion.CameraAzimuth, C.AzimuthAfter);
  EXPECT_DOUBLE_EQ(Motion.CameraElevation, C.ElevationAfter);
  EXPECT_DOUBLE_EQ(Motion.CameraDistance, C.DistanceAfter);
  EXPECT_EQ(Motion.SavedDistance, C.Saved);  // moves never record the distance
}

// With the left button the pointer's position sets the angles outright: azimuth is -X / 200 and
// elevation Y / 200, so (300, 400) gives -1.5 and 2.0. With the right button the distance is
// SavedDistance - Y / 10, so 100 saved and Y = 300 give 70. The start distance of 200 plays no
// part and remains only where the move is blocked or Y is 0. With both buttons held, both rules
// apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseRules,
    ::testing::Values(
        TMouseCase{"NoButtonNothing", 0, 300, 400, 0, false, false, 0.7, 1.9, 200},
        TMouseCase{"MiddleButtonNothing", ssMiddle, 300, 400, 0, false, false, 0.7, 1.9, 200},
        TMouseCase{"LeftSetsAngles", ssLeft, 300, 400, 0, false, false, -1.5, 2.0, 200},
        TMouseCase{"LeftAtTopLeftCorner", ssLeft, 0, 0, 0, false, false, 0, 0, 200},
        TMouseCase{"LeftIgnoresFlags", ssLeft, 100, 50, 0, true, true, -0.5, 0.25, 200},
        // Before any key SavedDistance is 0: the eye goes to the far side of the origin.
        TMouseCase{"RightBeforeAnyKey", ssRight, 10, 300, 0, false, false, 0.7, 1.9, -30},
        TMouseCase{"RightUsesSavedDistance", ssRight, 10, 300, 100, false, false, 0.7, 1.9, 70},
        // d = -Y: the pointer above the client area (negative Y) moves the eye outwards.
        TMouseCase{"RightOutwards", ssRight, 10, -50, 100, false, false, 0.7, 1.9, 105},
        TMouseCase{"RightOutwardsBlockedTooFar", ssRight, 10, -50, 100, true, false, 0.7, 1.9, 200},
        TMouseCase{"RightInwardsBlockedTooClose", ssRight, 10, 300, 100, false, true, 0.7, 1.9, 200},
        TMouseCase{"RightInwardsWhileTooFar", ssRight, 10, 300, 100, true, false, 0.7, 1.9, 70},
        TMouseCase{"RightAtTopEdgeNothing", ssRight, 10, 0, 100, false, false, 0.7, 1.9, 200},
        TMouseCase{"BothButtons", ssLeft | ssRight, 200, 100, 50, false, false, -1.0, 0.5, 40}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
