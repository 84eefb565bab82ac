#include "models/Vectors.h"

#include <cmath>

namespace {
// The single nearest to 1/255: 255 x k rounds to exactly 1.
constexpr float ByteToUnit = 1.0f / 255.0f;
}  // namespace

void VectorZero(TVector3& V) { V = TVector3{}; }

float VectorLength(const TVector3& V) {
  const double X = V.X, Y = V.Y, Z = V.Z;
  return static_cast<float>(std::sqrt(X * X + Y * Y + Z * Z));
}

float VectorNormalize(TVector3& V) {
  const float Length = VectorLength(V);
  if (Length != 0) {
    V.X = V.X / Length;
    V.Y = V.Y / Length;
    V.Z = V.Z / Length;
  }
  return Length;
}

void VectorAdd(const TVector3& A, const TVector3& B, TVector3& C) {
  C.X = A.X + B.X;
  C.Y = A.Y + B.Y;
  C.Z = A.Z + B.Z;
}

void VectorSubtract(const TVector3& A, const TVector3& B, TVector3& C) {
  C.X = A.X - B.X;
  C.Y = A.Y - B.Y;
  C.Z = A.Z - B.Z;
}

void VectorDivide(const TVector3& A, TVector3& C, float S) {
  C.X = A.X / S;
  C.Y = A.Y / S;
  C.Z = A.Z / S;
}

void VectorCross(const TVector3& A, const TVector3& B, TVector3& C) {
  // Each product pair is formed in double and rounded once: the difference of two float
  // products is then the same on every compiler, fused multiply-add or not.
  C.X = static_cast<float>(double(A.Y) * B.Z - double(A.Z) * B.Y);
  C.Y = static_cast<float>(double(A.Z) * B.X - double(A.X) * B.Z);
  C.Z = static_cast<float>(double(A.X) * B.Y - double(A.Y) * B.X);
}

void ColorFromInt(TColorRGBA& C, uint32_t Packed) {
  C.R = static_cast<float>(Packed & 0xFF) * ByteToUnit;
  C.G = static_cast<float>((Packed >> 8) & 0xFF) * ByteToUnit;
  C.B = static_cast<float>((Packed >> 16) & 0xFF) * ByteToUnit;
  C.A = 1;
}
