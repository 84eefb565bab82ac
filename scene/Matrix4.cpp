/*
 * Builds transforms by starting from a default TMatrix4, which is already the identity, and
 * setting just the entries that differ. Points are column vectors, so in A * B the right-hand
 * matrix acts first, and chained calls read from the last one back.
 */
#include "scene/Matrix4.h"

#include <cmath>

TMatrix4 operator*(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 P;
  for (int C = 0; C < 4; ++C)
    for (int R = 0; R < 4; ++R) {
      double Sum = 0;
      for (int K = 0; K < 4; ++K) Sum += A(R, K) * B(K, C);
      P(R, C) = Sum;
    }
  return P;
}

TVec4 operator*(const TMatrix4& A, const TVec4& V) {
  const double In[4] = {V.X, V.Y, V.Z, V.W};
  double Out[4];
  for (int R = 0; R < 4; ++R)
    Out[R] = A(R, 0) * In[0] + A(R, 1) * In[1] + A(R, 2) * In[2] + A(R, 3) * In[3];
  return {Out[0], Out[1], Out[2], Out[3]};
}

TMatrix4 Identity4() { return TMatrix4(); }

TMatrix4 Translate(double X, double Y, double Z) {
  TMatrix4 T;
  T(0, 3) = X, T(1, 3) = Y, T(2, 3) = Z;
  return T;
}

TMatrix4 Scale(double X, double Y, double Z) {
  TMatrix4 S;
  S(0, 0) = X, S(1, 1) = Y, S(2, 2) = Z;
  return S;
}

TMatrix4 Rotate(double Degrees, double X, double Y, double Z) {
  const double Length = std::sqrt(X * X + Y * Y + Z * Z);
  // Guards the divisions below. For a quarter turn about x, C is 0 and S is 1, so (0, 1, 0) goes
  // to (0, 0, 1).
  if (Length == 0) return TMatrix4();
  X /= Length, Y /= Length, Z /= Length;
  const double A = Degrees * (M_PI / 180.0), C = std::cos(A), S = std::sin(A), T = 1 - C;
  TMatrix4 R;
  R(0, 0) = X * X * T + C, R(0, 1) = X * Y * T - Z * S, R(0, 2) = X * Z * T + Y * S;
  R(1, 0) = Y * X * T + Z * S, R(1, 1) = Y * Y * T + C, R(1, 2) = Y * Z * T - X * S;
  R(2, 0) = X * Z * T - Y * S, R(2, 1) = Y * Z * T + X * S, R(2, 2) = Z * Z * T + C;
  return R;
}

TMatrix4 Perspective(double FovY, double Aspect, double Near, double Far) {
  // The 360 halves FovY as it converts to radians: 90 degrees gives tan 45 and F = 1. Aspect must
  // not be zero, nor Near equal Far.
  const double F = 1.0 / std::tan(FovY * (M_PI / 360.0));
  TMatrix4 P;
  P(0, 0) = F / Aspect;
  P(1, 1) = F;
  P(2, 2) = (Far + Near) / (Near - Far);
  P(2, 3) = 2 * Far * Near / (Near - Far);
  // Makes w equal -z, so after the divide z = -Near lands on -1 and z = -Far on 1.
  P(3, 2) = -1;
  P(3, 3) = 0;
  return P;
}

namespace {

void Normalise(double V[3]) {
  const double Length = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  if (Length == 0) return;
  for (int I = 0; I < 3; ++I) V[I] /= Length;
}

void Cross(const double A[3], const double B[3], double Out[3]) {
  Out[0] = A[1] * B[2] - A[2] * B[1];
  Out[1] = A[2] * B[0] - A[0] * B[2];
  Out[2] = A[0] * B[1] - A[1] * B[0];
}

}  // namespace

TMatrix4 LookAt(double EyeX, double EyeY, double EyeZ, double CentreX, double CentreY,
                double CentreZ, double UpX, double UpY, double UpZ) {
  double Forward[3] = {CentreX - EyeX, CentreY - EyeY, CentreZ - EyeZ};
  const double Up0[3] = {UpX, UpY, UpZ};
  Normalise(Forward);
  double Side[3], Up[3];
  Cross(Forward, Up0, Side);
  // The cross product is shorter than one unless Up0 is perpendicular to Forward; with Side at
  // unit length, Up needs no scaling of its own.
  Normalise(Side);
  Cross(Side, Forward, Up);
  TMatrix4 L;
  for (int C = 0; C < 3; ++C) {
    L(0, C) = Side[C];
    L(1, C) = Up[C];
    L(2, C) = -Forward[C];
  }
  // The eye moves to the origin before the axes turn.
  return L * Translate(-EyeX, -EyeY, -EyeZ);
}
