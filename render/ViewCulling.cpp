#include "render/ViewCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/SceneState.h"

namespace {

struct TSphere {
  double X = 0, Y = 0, Z = 0, Radius = -1;  // a negative radius: nothing to draw
};

// Around the box of every vertex: a little larger than the smallest sphere, never smaller.
TSphere BoundingSphere(const T3DModel& Model) {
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
  TSphere Sphere;
  if (!Any) return Sphere;
  Sphere.X = (Low[0] + High[0]) / 2;
  Sphere.Y = (Low[1] + High[1]) / 2;
  Sphere.Z = (Low[2] + High[2]) / 2;
  double Radius2 = 0;
  for (const auto& Object : Model.Objects) {
    if (Object->Faces.empty()) continue;
    for (const TVector3& V : Object->Vertices) {
      const double Dx = V.X - Sphere.X, Dy = V.Y - Sphere.Y, Dz = V.Z - Sphere.Z;
      Radius2 = std::max(Radius2, Dx * Dx + Dy * Dy + Dz * Dz);
    }
  }
  Sphere.Radius = std::sqrt(Radius2);
  return Sphere;
}

}  // namespace

TViewCullingScope::TViewCullingScope() : Previous_(PassNotes.ViewCullingOn) {
  PassNotes.ViewCullingOn = true;
}
TViewCullingScope::~TViewCullingScope() { PassNotes.ViewCullingOn = Previous_; }

bool ViewCullingOn() { return PassNotes.ViewCullingOn; }

bool OutsideView(const T3DModel& Model) {
  const TSphere Sphere = BoundingSphere(Model);
  if (Sphere.Radius < 0) return false;  // draws nothing anyway; let it set its state itself
  GLdouble M[16], P[16];
  GL.glGetDoublev(GL_MODELVIEW_MATRIX, M);
  GL.glGetDoublev(GL_PROJECTION_MATRIX, P);
  // Rows of clip = P * M (both column-major): a model point (x, y, z, 1) lands in clip space
  // at (row0 . p, row1 . p, row2 . p, row3 . p).
  double Row[4][4];
  for (int R = 0; R < 4; ++R)
    for (int C = 0; C < 4; ++C) {
      double Sum = 0;
      for (int K = 0; K < 4; ++K) Sum += P[K * 4 + R] * M[C * 4 + K];
      Row[R][C] = Sum;
    }
  // The six planes -w <= x, y, z <= w, in model coordinates. A sphere wholly on the outer
  // side of one of them (with a margin for rounding) gives no fragment.
  for (int Axis = 0; Axis < 3; ++Axis)
    for (const double Sign : {1.0, -1.0}) {
      double Plane[4];
      for (int C = 0; C < 4; ++C) Plane[C] = Row[3][C] + Sign * Row[Axis][C];
      const double Length = std::sqrt(Plane[0] * Plane[0] + Plane[1] * Plane[1] + Plane[2] * Plane[2]);
      if (Length == 0) continue;
      const double Distance =
          (Plane[0] * Sphere.X + Plane[1] * Sphere.Y + Plane[2] * Sphere.Z + Plane[3]) / Length;
      if (Distance < -(Sphere.Radius * 1.01 + 1e-3)) return true;
    }
  return false;
}
