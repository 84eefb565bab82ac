// Each unit's state comes back to its start with the unit's one reset call, whatever a run
// left in it: a test starts from a known state without assigning globals by hand.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "render/AnimationState.h"
#include "render/Camera.h"
#include "render/RenderTargets.h"
#include "render/Room.h"
#include "render/ViewCulling.h"

namespace {

// Runs the same check on several units: scramble the globals, confirm they no longer look fresh,
// call the unit's reset and confirm that they do. Each unit is one table entry of plain functions
// working on global state, so a new unit needs an entry and no new test body. The fixture saves
// the GL names before the scramble and restores them afterwards.
struct TResetCase {
  const char* Name;
  std::function<void()> Scramble, Reset;
  std::function<bool()> AtStart;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the object's raw
// bytes.
void PrintTo(const TResetCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The cases zero GL names that later tests in this program still use: they are kept here
// and put back after each case.
class UnitReset : public ::testing::TestWithParam<TResetCase> {
 protected:
  void TearDown() override {
    SceneTexture = Scene, BlurTexture = Blur, BloomTexture = Bloom, CubeMapTexture = Cube;
    RoomList = List, RoomTexture = Wallpaper, ParquetTexture = Parquet;
  }
  // These initialisers run when the fixture is constructed, which GoogleTest does anew for each
  // case, so they hold the values from before the scramble.
  GLuint Scene = SceneTexture, Blur = BlurTexture, Bloom = BloomTexture, Cube = CubeMapTexture;
  GLuint List = RoomList, Wallpaper = RoomTexture, Parquet = ParquetTexture;
};

TEST_P(UnitReset, BringsTheUnitBackToItsStart) {
  const TResetCase& Case = GetParam();
  Case.Scramble();
  // Guards against an empty pass: if the scramble left the start state in place, a reset that does
  // nothing would also succeed.
  ASSERT_FALSE(Case.AtStart()) << "the scramble changed nothing";
  Case.Reset();
  EXPECT_TRUE(Case.AtStart());
}

// A scope that a run left open.
std::optional<TViewCullingScope> OpenScope;

// The ViewCulling case never closes its scope itself, so the reset has to switch culling off while
// the scope object still exists.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitReset,
    ::testing::Values(
        TResetCase{"Camera",
                   [] {
                     // Every field that AtStart reads is changed here. One changed field is enough
                     // for the scramble check, so a field forgotten here would go unnoticed.
                     CameraDistance = 5, CameraAzimuth = 6, CameraElevation = 7;
                     SavedDistance = 8, TooFar = TooClose = true, EyePos = {1, 2, 3};
                   },
                   ResetCameraState,
                   [] {
                     // Exact comparison of doubles works because the expected values are plain
                     // constants, not computed results.
                     return CameraDistance == 200.0 && CameraAzimuth == 0.7 &&
                            CameraElevation == 1.9 && SavedDistance == 0 && !TooFar &&
                            !TooClose && EyePos.X == 0 && EyePos.Y == 0 && EyePos.Z == 0;
                   }},
        TResetCase{"Animation",
                   [] {
                     // PlanetsRunning is true at the start, so false is its scrambled value.
                     FrameCount = 9, PlanetsRunning = false;
                     MercuryAngle = VenusAngle = EarthAngle = MoonAngle = MarsAngle = 1;
                     JupiterAngle = SaturnAngle = UranusAngle = NeptuneAngle = 2;
                   },
                   ResetAnimationState,
                   [] {
                     return FrameCount == 0 && PlanetsRunning && MercuryAngle == 0 &&
                            VenusAngle == 0 && EarthAngle == 0 && MoonAngle == 0 &&
                            MarsAngle == 0 && JupiterAngle == 0 && SaturnAngle == 0 &&
                            UranusAngle == 0 && NeptuneAngle == 0;
                   }},
        TResetCase{"ViewCulling", [] { OpenScope.emplace(); }, ResetViewCullingState,
                   [] { return !ViewCullingOn(); }},
        TResetCase{"RenderTargets",
                   [] { SceneTexture = BlurTexture = BloomTexture = CubeMapTexture = 77; },
                   ResetRenderTargetState,
                   [] {
                     return SceneTexture == 0 && BlurTexture == 0 && BloomTexture == 0 &&
                            CubeMapTexture == 0;
                   }},
        TResetCase{"Room", [] { RoomList = RoomTexture = ParquetTexture = 78; }, ResetRoomState,
                   [] { return RoomList == 0 && RoomTexture == 0 && ParquetTexture == 0; }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
