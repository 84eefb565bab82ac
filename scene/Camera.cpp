/*
 * Moves the camera and derives the frame's matrices. StepCameraTour nudges an angle or the
 * distance by frame number, UpdateEye turns the three into a Cartesian eye and refreshes the limit
 * flags, and CameraView looks from that eye.
 */
#include "scene/Camera.h"

#include <cmath>

namespace {
constexpr double OuterBox = 605.0;
constexpr double InnerBox = 25.0;
}  // namespace

void StepCameraTour(TSceneMotion& Motion) {
  const int32_t N = Motion.FrameCount;
  double& E = Motion.CameraElevation;
  double& A = Motion.CameraAzimuth;
  double& D = Motion.CameraDistance;
  // Each rule waits for those before it: elevation, then azimuth, then distance. Every band is
  // wider than its step (3.29 to 3.3 against 0.005), so a value comes to rest inside it instead of
  // swinging across.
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

TEyePos UpdateEye(TSceneMotion& M) {
  TEyePos Eye;
  Eye.X = M.CameraDistance * std::cos(M.CameraAzimuth) * std::cos(M.CameraElevation);
  Eye.Y = M.CameraDistance * std::sin(M.CameraAzimuth) * std::cos(M.CameraElevation);
  Eye.Z = M.CameraDistance * std::sin(M.CameraElevation);
  const double C[3] = {Eye.X, Eye.Y, Eye.Z};

  bool AnyBeyondOuter = false, AllInsideOuter = true;
  bool AllInsideInner = true, AnyBeyondInner = false;
  // The limits are cubes, not spheres: an eye at (400, 400, 400), about 693 out, is not too far,
  // but (610, 0, 0) is.
  for (double V : C) {
    if (V > OuterBox || V < -OuterBox) AnyBeyondOuter = true;
    if (!(V > -OuterBox && V < OuterBox)) AllInsideOuter = false;
    if (!(V > -InnerBox && V < InnerBox)) AllInsideInner = false;
    if (V < -InnerBox || V > InnerBox) AnyBeyondInner = true;
  }
  if (AnyBeyondOuter) M.TooFar = true;
  else if (AllInsideOuter) M.TooFar = false;
  if (AllInsideInner) M.TooClose = true;
  else if (AnyBeyondInner) M.TooClose = false;

  M.EyePos = Eye;
  return Eye;
}

TMatrix4 CameraView(const TEyePos& Eye) { return LookAt(Eye.X, Eye.Y, Eye.Z, 0, 0, 0, 0, 0, 2); }

TMatrix4 SceneProjection(int Width, int Height) {
  // A height of 0 counts as 1 to avoid dividing by zero.
  return Perspective(60.0, double(Width) / double(Height > 0 ? Height : 1), 0.05, 2000.0);
}
