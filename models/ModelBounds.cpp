/*
 * Two passes over the vertices: the first finds their axis-aligned box, whose middle becomes the
 * centre, and the second takes the distance to the farthest vertex as the radius.
 */
#include "models/ModelBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/Unit3DS.h"

TBoundingSphere ModelBounds(const T3DModel& Model) {
  double Low[3], High[3];
  std::fill(Low, Low + 3, std::numeric_limits<double>::max());
  std::fill(High, High + 3, std::numeric_limits<double>::lowest());
  bool Any = false;
  for (const auto& Object : Model.Objects) {
    if (Object->Faces.empty()) continue;
    for (const TVector3& V : Object->Vertices) {
      const double P[3] = {V.X, V.Y, V.Z};
      for (int A = 0; A < 3; ++A) {
        Low[A] = std::min(Low[A], P[A]);
        High[A] = std::max(High[A], P[A]);
      }
      Any = true;
    }
  }
  TBoundingSphere Sphere;
  // Going on with the untouched extremes would give centre 0 and radius 0, a point, instead of the
  // negative radius that means nothing to see.
  if (!Any) return Sphere;
  Sphere.X = (Low[0] + High[0]) / 2;
  Sphere.Y = (Low[1] + High[1]) / 2;
  Sphere.Z = (Low[2] + High[2]) / 2;
  double Radius2 = 0;
  for (const auto& Object : Model.Objects) {
    // Must skip the same objects as the first pass.
    if (Object->Faces.empty()) continue;
    for (const TVector3& V : Object->Vertices) {
      const double Dx = V.X - Sphere.X, Dy = V.Y - Sphere.Y, Dz = V.Z - Sphere.Z;
      Radius2 = std::max(Radius2, Dx * Dx + Dy * Dy + Dz * Dz);
    }
  }
  Sphere.Radius = std::sqrt(Radius2);
  return Sphere;
}
