// Seeded 3D gradient noise and the fractal sums built on it. The planet textures sample it on
// the unit sphere, so their maps have no seam at the date line and no pinch at the poles.
#pragma once

#include <array>
#include <cstdint>

struct TVec3 {
  double X = 0, Y = 0, Z = 0;
};

inline TVec3 operator+(const TVec3& A, const TVec3& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }
inline TVec3 operator-(const TVec3& A, const TVec3& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
inline TVec3 operator*(const TVec3& A, double S) { return {A.X * S, A.Y * S, A.Z * S}; }
inline double Dot(const TVec3& A, const TVec3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
inline TVec3 Cross(const TVec3& A, const TVec3& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
double Length(const TVec3& A);
TVec3 Normalized(const TVec3& A);

class TNoise {
 public:
  explicit TNoise(uint64_t Seed);

  // Gradient noise, roughly in [-1, 1], zero at every lattice point.
  double Sample(const TVec3& P) const;
  // Sum of Octaves layers, each twice the frequency and Gain times the amplitude of the last;
  // normalised to roughly [-1, 1].
  double Fractal(const TVec3& P, int Octaves, double Gain = 0.5) const;
  // Sum of absolute values: billowy, in [0, 1].
  double Turbulence(const TVec3& P, int Octaves, double Gain = 0.5) const;
  // Sharp crests where the noise crosses zero, in [0, 1].
  double Ridged(const TVec3& P, int Octaves, double Gain = 0.5) const;

  // The same noise repeating every PeriodX along x and PeriodY along y (whole lattice cells),
  // for pictures that are tiled: each octave doubles the frequency and the period with it.
  double SamplePeriodic(const TVec3& P, int PeriodX, int PeriodY) const;
  double FractalPeriodic(const TVec3& P, int PeriodX, int PeriodY, int Octaves, double Gain = 0.5) const;

 private:
  double Lattice(int X0, int X1, int Y0, int Y1, int Z0, int Z1, double Fx, double Fy, double Fz) const;
  std::array<uint8_t, 512> Permutation_{};
};

// Smooth step from 0 at Edge0 to 1 at Edge1 (either order).
double SmoothStep(double Edge0, double Edge1, double X);
double Clamp01(double X);
double Mix(double A, double B, double T);
