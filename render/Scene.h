// What the scene holds and how it moves: the table, the sun with eight planets and the Moon,
// two spinning teapots (one model drawn twice) and the room around them. The models live in
// SceneResources.Models, the angles and the run flag in SceneMotion.Planets.
#pragma once

#include "render/SceneState.h"

// The files of the model slots, in loading order (SceneResources.Models).
extern const char* const ModelFiles[ModelCount];

// Where a body is drawn, in the sun's frame: turned by its angle about z, moved to (r, r, 0)
// (so it circles at r * sqrt 2), scaled; Jupiter and Saturn then turn a quarter about x.
// The angle advances by one step of the current mode per scene draw.
struct TBodyPlacement {
  int Slot;
  double TPlanetMotion::*Angle;
  float Radius;
  float Scale;
  bool Upright;
  double NormalStep, FastStep;
};
// Mercury, Venus, the Earth, Mars, Jupiter, Saturn, Uranus, Neptune, in drawing order.
constexpr int BodyCount = 8;
extern const TBodyPlacement BodyPlacements[BodyCount];
// The Moon circles in the Earth's frame (after the Earth's scale): turned by MoonAngle, moved
// to (r, r, 0), scaled.
extern const TBodyPlacement MoonPlacement;

// Where the table and the teapots stand: moved to (X, Y, Z), turned a quarter about x (the
// models' y axis becomes the world's z axis), scaled. A teapot spins about its model's y axis
// through (SpinX, 0, SpinZ), the first one by EarthAngle, the second the other way.
struct TModelPlacement {
  float X, Y, Z;
  float Scale;
  float SpinX, SpinZ;
};
extern const TModelPlacement TablePlacement, Teapot1Placement, Teapot2Placement;

// Creates and loads the 13 models in slot order. A file that cannot be loaded leaves its
// model empty and is named once on standard error. An error raised while loading (a
// material's texture image) is passed on; the later slots are then not created.
void LoadModels();
// Releases every model; the slots become empty.
void ReleaseModels();

// Room, table, sun and solar system (the room last when TextureCombProgram is current, which
// gives the same picture for less work). Between frames 1171 and 2439 the planets race and
// cannot be paused. Each call advances the planets once.
void DrawScene();
// What one scene draw at frame AtFrame does to the planets' motion, without drawing: inside
// the fast window the planets are made to run, and then (when they run) every angle takes
// one increment of that frame's mode.
void AdvancePlanetsAsDrawAt(int AtFrame);
// Room, table, sun and solar system at the current angles, advancing nothing. Without the room
// (WithRoom false) the room's state is set as its draw would have left it.
void DrawSceneAsItStands(bool WithRoom = true);
void DrawSun();
void DrawTable();
void DrawTeapot1();  // spins with EarthAngle about the vertical line through (124, -4)
void DrawTeapot2();  // spins the other way about the vertical line through (104, -44)
// Advances every orbit angle by its increment of the mode (when the planets run), then draws
// the planets and the Moon.
void DrawSolarSystem(bool FastMode);
// The planets and the Moon at their current angles.
void DrawBodies();
