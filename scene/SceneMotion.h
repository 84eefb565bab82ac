// What the frames and the input move: the frame count, the camera and the bodies' angles.
// No GL: the motion is a function of the frame number and the input so far, stepped once per
// frame by the frame loop (scene/FrameBuilder.h), never by a draw.
#pragma once

#include <array>
#include <cstdint>

#include "scene/Bodies.h"

// An eye position in world coordinates.
struct TEyePos {
  double X = 0, Y = 0, Z = 0;
};

// What one scene draw moves: the run flag and the bodies' orbit angles.
struct TPlanetMotion {
  // The angles advance only while this is true; P toggles it, the fast window forces it.
  bool PlanetsRunning = true;
  // Degrees, never wrapped, one per row of the body table (the sun's never moves). The
  // Earth's also spins both teapots.
  std::array<double, BodyCount> Angles{};
};

struct TSceneMotion {
  // Frames completed; increased once per frame.
  int32_t FrameCount = 0;
  // The camera orbits the origin: distance in world units (it may pass through 0 to negative
  // values), angles in radians, never wrapped; azimuth about z from +x towards +y,
  // elevation from the xy plane towards +z.
  double CameraDistance = 200.0;
  double CameraAzimuth = 0.7;
  double CameraElevation = 1.9;
  double SavedDistance = 0.0;  // the distance at the latest key-down; 0 until then
  bool TooFar = false;         // the eye was found outside the outer box (|coord| > 605)
  bool TooClose = false;       // the eye was found inside the inner box (all |coord| < 25)
  TEyePos EyePos;              // the eye position of the latest frame
  TPlanetMotion Planets;
};

// The process's one instance, alive from start-up to shutdown: the input handlers change it
// between frames, the frame loop steps it once per frame.
extern TSceneMotion SceneMotion;

// The scene draws of one frame: the glow source's, one per cube-map face, the final view's.
constexpr int SceneDrawsPerFrame = 8;

// Between these frames (both exclusive) the planets race and cannot be paused.
constexpr int FastWindowAfter = 1170;
constexpr int FastWindowBefore = 2440;
bool InFastWindow(int AtFrame);

// What one scene draw made at frame AtFrame does to the planets' motion: inside the fast
// window the planets are made to run, and then (when they run) every angle takes one step
// of that frame's mode.
void AdvancePlanets(TPlanetMotion& Planets, int AtFrame);

// The angles each of a frame's scene draws shows, and the motion the frame leaves. The first
// draw (the glow source's) is made while FrameCount still holds the frames completed before
// the frame, the other seven at the frame's own number; each advances the planets once
// before it draws.
struct TFrameMotion {
  std::array<TPlanetMotion, SceneDrawsPerFrame> AtDraw;
};
TFrameMotion PlanFrameMotion(const TPlanetMotion& Start, int32_t FramesBefore);
