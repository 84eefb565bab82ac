// A 4 x 4 matrix of doubles, column-major as GL keeps its matrices, with the transforms the
// scene places things by. Each builder gives the matrix the GL or GLU call of the same name
// multiplies onto the current one, so `A * Rotate(...)` is what glRotated does to A.
#pragma once

#include <array>

struct TVec4 {
  double X = 0, Y = 0, Z = 0, W = 0;
};

struct TMatrix4 {
  // Element (row R, column C) is M[C * 4 + R].
  std::array<double, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double operator()(int Row, int Column) const { return M[Column * 4 + Row]; }
  double& operator()(int Row, int Column) { return M[Column * 4 + Row]; }
  const double* Data() const { return M.data(); }
};

TMatrix4 operator*(const TMatrix4& A, const TMatrix4& B);
TVec4 operator*(const TMatrix4& A, const TVec4& V);

TMatrix4 Identity4();
TMatrix4 Translate(double X, double Y, double Z);
TMatrix4 Scale(double X, double Y, double Z);
inline TMatrix4 Scale(double S) { return Scale(S, S, S); }
// Degrees about the axis (X, Y, Z), which is normalised; a zero axis turns nothing.
TMatrix4 Rotate(double Degrees, double X, double Y, double Z);
// gluPerspective: the vertical field of view in degrees, width over height, the two planes.
TMatrix4 Perspective(double FovY, double Aspect, double Near, double Far);
// gluLookAt: the eye, the point looked at, the up direction.
TMatrix4 LookAt(double EyeX, double EyeY, double EyeZ, double CentreX, double CentreY,
                double CentreZ, double UpX, double UpY, double UpZ);
