// The camera: it orbits the world origin and always looks at it, z up. Its state is a
// distance and two angles; the frame's eye position is derived from them once per frame by
// the bloom pass, and the rest of the frame reuses it. The tour and the input handlers that
// change the state live in app/.
#pragma once

struct TEyePos {
  double X = 0, Y = 0, Z = 0;
};

extern double CameraDistance;   // world units; may pass through 0 to negative values
extern double CameraAzimuth;    // radians about z, 0 on +x, towards +y; never wrapped
extern double CameraElevation;  // radians from the xy plane towards +z; never wrapped
extern double SavedDistance;    // the distance at the latest key-down; 0 until then
extern bool TooFar;             // the eye was found outside the outer box (|coord| > 605)
extern bool TooClose;           // the eye was found inside the inner box (all |coord| < 25)
extern TEyePos EyePos;          // the eye position of the current frame

// Start values: distance 200, azimuth 0.7, elevation 1.9, both flags false; what start-up
// sets. SavedDistance is left alone: it starts at 0 and only key-downs change it.
void ResetCamera();

// The whole camera state back to how the process starts: ResetCamera, SavedDistance 0 and
// EyePos at the origin.
void ResetCameraState();

// Derives EyePos from the camera state and updates TooFar and TooClose. A coordinate exactly
// on a box face leaves the flag as it was.
TEyePos UpdateEye();

// gluLookAt from Eye towards the origin, up (0, 0, 2), multiplied onto the current matrix.
void ApplyCameraView(const TEyePos& Eye);
