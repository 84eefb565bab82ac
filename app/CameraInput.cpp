#include "app/CameraInput.h"

#include "render/AnimationState.h"
#include "render/Camera.h"

namespace {

constexpr double KeyStep = 10.0;            // world units per arrow key
constexpr double PixelsPerRadian = 200.0;   // left button
constexpr double PixelsPerUnit = 10.0;      // right button

}  // namespace

void StepCameraTour() {
  const int32_t N = FrameCount;
  double& E = CameraElevation;
  double& A = CameraAzimuth;
  double& D = CameraDistance;
  if (N > 20 && N < 1000) {
    // Phase A: over the top of the sun to the far side, then back off a little.
    if (E < 3.29) E += 0.005;
    else if (E > 3.3) E -= 0.005;
    else if (A < -2.44) A += 0.005;
    else if (A > -2.43) A -= 0.005;
    else if (D < 245) D += 1;
    else if (D > 255) D -= 1;
  } else if (N > 1010) {
    // Phase B, for the rest of the run: the distance rules test "too far" first.
    if (E < 2.9) E += 0.005;
    else if (E > 3.1) E -= 0.005;
    else if (A < 2.35) A += 0.01;
    else if (A > 2.45) A -= 0.01;
    else if (D > 60) D -= 1;
    else if (D < 55) D += 1;
  }
}

void FormKeyDown(const TCloseRequest& Close, uint16_t Key, TShiftState Shift) {
  if (Key == VkEscape && Close) Close();
  if (Key == VkP) PlanetsRunning = !PlanetsRunning;
  SavedDistance = CameraDistance;
  if (Key == VkUp && !TooClose) {
    CameraDistance = SavedDistance - KeyStep;
    SavedDistance = CameraDistance;
  }
  if (Key == VkDown && !TooFar) {
    CameraDistance = SavedDistance + KeyStep;
    SavedDistance = CameraDistance;
  }
}

void FormMouseDown(TMouseButton, TShiftState, int, int) {}

void FormMouseMove(TShiftState Shift, int X, int Y) {
  if (Shift & ssLeft) {
    // The pointer's position, not its movement, sets the angles.
    CameraAzimuth = -X / PixelsPerRadian;
    CameraElevation = Y / PixelsPerRadian;
  }
  if (Shift & ssRight) {
    const double D = -Y;
    if ((D > 0 && !TooFar) || (D < 0 && !TooClose))
      CameraDistance = SavedDistance + D / PixelsPerUnit;
  }
}
