/*
 * Composes each model's world matrix from fixed placements and the current orbit angles. The
 * bodies form a tree: the walk starts from those circling the sun and passes each finished matrix
 * down as the frame of its children.
 */
#include "scene/Placements.h"

const TModelPlacement TablePlacement = {150, -70, -100, 10, 0, 0};
const TModelPlacement Teapot1Placement = {120, 0, -60, 1.5f, 4, 4};
const TModelPlacement Teapot2Placement = {100, -40, -20, 1.5f, 4, 4};

namespace {

// GL takes every angle, distance and scale in single precision.
double AsGLAngle(double Degrees) { return static_cast<float>(Degrees); }

// Read from the right: scale, spin about the pivot, quarter turn, move. The pivot offset comes
// after the scale, so it stays 4 units, not 6; for the first teapot (4, 0, 4) turns to (4, -4, 0)
// and lands at (124, -4, -60).
TMatrix4 TeapotModel(const TModelPlacement& At, double Spin) {
  return Translate(At.X, At.Y, At.Z) * Rotate(90, 1, 0, 0) * Translate(At.SpinX, 0, At.SpinZ) *
         Rotate(AsGLAngle(Spin), 0, 1, 0) * Translate(-At.SpinX, 0, -At.SpinZ) * Scale(At.Scale);
}

void PlaceBody(int Body, const TMatrix4& ParentFrame, const TPlanetMotion& Planets,
               std::vector<TPlacedModel>& Placed) {
  const TBody& B = Bodies[Body];
  const double Radius = static_cast<float>(B.OrbitRadius), Size = static_cast<float>(B.Scale);
  // The offset runs along both x and y, so a radius of 10 puts the body about 14.1 from its
  // parent, in the parent's scaled units.
  TMatrix4 Model = ParentFrame * Rotate(AsGLAngle(Planets.Angles[Body]), 0, 0, 1) *
                   Translate(Radius, Radius, 0) * Scale(Size);
  if (B.Upright) Model = Model * Rotate(90, 1, 0, 0);
  Placed.push_back({BodySlot(Body), Model});
  // Parent links must not form a loop, or this recursion would not end.
  for (int Child = 0; Child < BodyCount; ++Child)
    if (Bodies[Child].Parent == Body) PlaceBody(Child, Model, Planets, Placed);
}

}  // namespace

TMatrix4 TableModel() {
  const TModelPlacement& At = TablePlacement;
  return Translate(At.X, At.Y, At.Z) * Rotate(90, 90, 0, 0) * Scale(At.Scale);
}

TMatrix4 Teapot1Model(const TPlanetMotion& Planets) {
  return TeapotModel(Teapot1Placement, Planets.Angles[EarthBody]);
}

TMatrix4 Teapot2Model(const TPlanetMotion& Planets) {
  return TeapotModel(Teapot2Placement, -Planets.Angles[EarthBody]);
}

TMatrix4 RoomModel() { return Translate(-805, -805, -305) * Scale(1610); }

bool InsideRoom(double X, double Y, double Z) {
  // These bounds repeat RoomModel's box (-305 + 1610 = 1305), so change both together; a point
  // exactly on a face counts as outside.
  return X > -805 && X < 805 && Y > -805 && Y < 805 && Z > -305 && Z < 1305;
}

std::vector<TPlacedModel> BodyModels(const TPlanetMotion& Planets) {
  std::vector<TPlacedModel> Placed;
  Placed.push_back({BodySlot(SunBody), TMatrix4()});  // the sun stands at the origin as loaded
  for (int Body = 0; Body < BodyCount; ++Body)
    if (Bodies[Body].Parent == SunBody) PlaceBody(Body, TMatrix4(), Planets, Placed);
  return Placed;
}
