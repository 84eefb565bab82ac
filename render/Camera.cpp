/*
 * Converts an orbit distance and two angles in radians into an eye position, flags it against two
 * boxes around the origin, and applies the view from it.
 */
#include "render/Camera.h"

#include <cmath>

#include "platform/GLEntryPoints.h"

double CameraDistance = 200.0;
double CameraAzimuth = 0.7;
double CameraElevation = 1.9;
double SavedDistance = 0.0;
bool TooFar = false;
bool TooClose = false;
TEyePos EyePos;

namespace {
constexpr double OuterBox = 605.0;
constexpr double InnerBox = 25.0;
}  // namespace

void ResetCamera() {
  TooFar = false;
  TooClose = false;
  CameraAzimuth = 0.7;
  CameraElevation = 1.9;
  CameraDistance = 200.0;
}

// EyePos returns to a default TEyePos and matches the reset angles only after the next UpdateEye.
void ResetCameraState() {
  ResetCamera();
  SavedDistance = 0.0;
  EyePos = TEyePos();
}

TEyePos UpdateEye() {
  TEyePos Eye;
  // The reset elevation 1.9 lies past a quarter turn (about 1.57), so its cosine is negative: the
  // eye starts near (-49, -42, 189).
  Eye.X = CameraDistance * std::cos(CameraAzimuth) * std::cos(CameraElevation);
  Eye.Y = CameraDistance * std::sin(CameraAzimuth) * std::cos(CameraElevation);
  Eye.Z = CameraDistance * std::sin(CameraElevation);
  const double C[3] = {Eye.X, Eye.Y, Eye.Z};

  bool AnyBeyondOuter = false, AllInsideOuter = true;
  bool AllInsideInner = true, AnyBeyondInner = false;
  for (double V : C) {
    if (V > OuterBox || V < -OuterBox) AnyBeyondOuter = true;
    if (!(V > -OuterBox && V < OuterBox)) AllInsideOuter = false;
    if (!(V > -InnerBox && V < InnerBox)) AllInsideInner = false;
    if (V < -InnerBox || V > InnerBox) AnyBeyondInner = true;
  }
  if (AnyBeyondOuter) TooFar = true;
  else if (AllInsideOuter) TooFar = false;
  // At distance 40 this holds along a diagonal (about 23 per axis) but not along an axis.
  if (AllInsideInner) TooClose = true;
  else if (AnyBeyondInner) TooClose = false;

  EyePos = Eye;
  return Eye;
}

void ApplyCameraView(const TEyePos& Eye) {
  GL.gluLookAt(Eye.X, Eye.Y, Eye.Z, 0, 0, 0, 0, 0, 2);
}
