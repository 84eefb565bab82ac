#include "scene/ViewVolume.h"

#include <cmath>

bool OutsideView(const TMatrix4& Projection, const TMatrix4& ModelView, const TBoundingSphere& Sphere) {
  if (Sphere.Radius < 0) return false;  // draws nothing anyway; let it set its state itself
  // A model point p lands in clip space at Clip * p; the six planes -w <= x, y, z <= w in
  // model coordinates are rows of Clip. A sphere wholly on the outer side of one of them
  // gives no fragment.
  const TMatrix4 Clip = Projection * ModelView;
  for (int Axis = 0; Axis < 3; ++Axis)
    for (const double Sign : {1.0, -1.0}) {
      double Plane[4];
      for (int C = 0; C < 4; ++C) Plane[C] = Clip(3, C) + Sign * Clip(Axis, C);
      const double Length = std::sqrt(Plane[0] * Plane[0] + Plane[1] * Plane[1] + Plane[2] * Plane[2]);
      if (Length == 0) continue;
      const double Distance =
          (Plane[0] * Sphere.X + Plane[1] * Sphere.Y + Plane[2] * Sphere.Z + Plane[3]) / Length;
      if (Distance < -(Sphere.Radius * 1.01 + 1e-3)) return true;
    }
  return false;
}
