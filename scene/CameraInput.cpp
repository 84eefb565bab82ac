/*
 * Turns keys and pointer moves into changes of the camera state in the global SceneMotion.
 * FormKeyDown keeps SavedDistance, the base from which FormMouseMove measures a right-button drag;
 * the drag itself leaves that base alone.
 */
#include "scene/CameraInput.h"

#include "scene/SceneMotion.h"

namespace {

constexpr double KeyStep = 10.0;            // world units per arrow key
constexpr double PixelsPerRadian = 200.0;   // left button
constexpr double PixelsPerUnit = 10.0;      // right button

}  // namespace

void FormKeyDown(const TCloseRequest& Close, uint16_t Key, TShiftState Shift) {
  TSceneMotion& M = SceneMotion;
  double& SavedDistance = M.SavedDistance;
  double& CameraDistance = M.CameraDistance;
  if (Key == VkEscape && Close) Close();
  if (Key == VkP) M.Planets.PlanetsRunning = !M.Planets.PlanetsRunning;
  // Runs for every key, so a dragged distance becomes the new base at the next key press.
  SavedDistance = CameraDistance;
  if (Key == VkUp && !M.TooClose) {
    CameraDistance = SavedDistance - KeyStep;
    SavedDistance = CameraDistance;
  }
  if (Key == VkDown && !M.TooFar) {
    CameraDistance = SavedDistance + KeyStep;
    SavedDistance = CameraDistance;
  }
}

void FormMouseDown(TMouseButton, TShiftState, int, int) {}

void FormMouseMove(TShiftState Shift, int X, int Y) {
  TSceneMotion& M = SceneMotion;
  if (Shift & ssLeft) {
    // The pointer's position, not its movement, sets the angles.
    M.CameraAzimuth = -X / PixelsPerRadian;
    M.CameraElevation = Y / PixelsPerRadian;
  }
  if (Shift & ssRight) {
    // Y = 200 gives SavedDistance - 20; Y = -50, above the client area, gives SavedDistance + 5.
    const double D = -Y;
    if ((D > 0 && !M.TooFar) || (D < 0 && !M.TooClose))
      M.CameraDistance = M.SavedDistance + D / PixelsPerUnit;
  }
}
