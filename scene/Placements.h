// Where the scene's models stand: each model's matrix in world coordinates (the matrix that
// turns its model coordinates into the world's), built as the scene's transforms have always
// been applied, the angles rounded to single precision as GL takes them.
#pragma once

#include <vector>

#include "scene/Matrix4.h"
#include "scene/SceneMotion.h"

// Where the table and the teapots stand: moved to (X, Y, Z), turned a quarter about x (the
// models' y axis becomes the world's z axis), scaled. A teapot spins about its model's y axis
// through (SpinX, 0, SpinZ), the first one by the Earth's angle, the second the other way.
struct TModelPlacement {
  float X, Y, Z;
  float Scale;
  float SpinX, SpinZ;
};
extern const TModelPlacement TablePlacement, Teapot1Placement, Teapot2Placement;

TMatrix4 TableModel();
TMatrix4 Teapot1Model(const TPlanetMotion& Planets);  // spins with the Earth's angle about (124, -4)
TMatrix4 Teapot2Model(const TPlanetMotion& Planets);  // the other way about (104, -44)
// The unit cube the room is made of, stretched over x and y from -805 to 805 and z from
// -305 (the floor) to 1305.
TMatrix4 RoomModel();
// True when the world point is inside the room's box, where nothing of the scene lies behind
// the room's faces.
bool InsideRoom(double X, double Y, double Z);

struct TPlacedModel {
  int Slot;
  TMatrix4 Model;
};
// The sun, then the bodies circling it in table order, each followed by what circles it in
// its frame (after its scale and turn).
std::vector<TPlacedModel> BodyModels(const TPlanetMotion& Planets);
