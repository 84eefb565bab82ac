/*
 * Turns a seed into a shuffled table of 256 values, then uses it to give each cell corner of a 3D
 * grid a repeatable gradient direction. The samplers split a point into a cell and a fraction and
 * leave the blending of the eight corners to one shared routine. The fractal sums call a sampler
 * once per octave and divide by the summed amplitudes, so adding octaves does not widen the range.
 * The table is written only during construction; sampling just reads it.
 */
#include "assets/generator/Noise.h"

#include <cmath>

#include "assets/generator/Random.h"

double Length(const TVec3& A) { return std::sqrt(Dot(A, A)); }

// A zero vector comes back unchanged, which avoids dividing by zero.
TVec3 Normalized(const TVec3& A) {
  const double L = Length(A);
  return L > 0 ? A * (1.0 / L) : A;
}

TNoise::TNoise(uint64_t Seed) {
  TRandom Random(Seed, 7);
  std::array<uint8_t, 256> Table{};
  for (int i = 0; i < 256; ++i) Table[i] = static_cast<uint8_t>(i);
  // Swapping each entry with one at or below it keeps the table a permutation: every value from 0
  // to 255 stays present exactly once.
  for (int i = 255; i > 0; --i) {
    const int j = static_cast<int>(Random.Next() % static_cast<uint32_t>(i + 1));
    const uint8_t Swap = Table[i];
    Table[i] = Table[j];
    Table[j] = Swap;
  }
  // The second copy lets a lookup add two bytes, at most 255 + 255 = 510, without masking the sum.
  for (int i = 0; i < 512; ++i) Permutation_[i] = Table[i & 255];
}

namespace {

// Slope and curvature are both zero at 0 and 1, so neighbouring cells join without visible
// creases.
double Fade(double T) { return T * T * T * (T * (T * 6 - 15) + 10); }

// The twelve cube-edge directions; a hash picks one (hash mod 12, looked up per hash byte
// once, since a branch per corner is slow).
struct TGradients {
  signed char X[256], Y[256], Z[256];
  TGradients() {
    const signed char Edges[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                      {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    for (int h = 0; h < 256; ++h) {
      X[h] = Edges[h % 12][0];
      Y[h] = Edges[h % 12][1];
      Z[h] = Edges[h % 12][2];
    }
  }
};
const TGradients Gradients;

inline double Gradient(int Hash, double X, double Y, double Z) {
  return Gradients.X[Hash] * X + Gradients.Y[Hash] * Y + Gradients.Z[Hash] * Z;
}

}  // namespace

// Both corners of each axis are passed in because a periodic caller may wrap the upper one to 0;
// the fractions still measure from the lower corner.
double TNoise::Lattice(int X0, int X1, int Y0, int Y1, int Z0, int Z1, double Fx, double Fy,
                       double Fz) const {
  const double U = Fade(Fx), V = Fade(Fy), W = Fade(Fz);
  const auto& Perm = Permutation_;
  // The masks also bring negative cells into range, and make the pattern repeat every 256 cells.
  auto Hash = [&](int X, int Y, int Z) { return Perm[Perm[Perm[X & 255] + (Y & 255)] + (Z & 255)]; };
  const double X00 = Mix(Gradient(Hash(X0, Y0, Z0), Fx, Fy, Fz), Gradient(Hash(X1, Y0, Z0), Fx - 1, Fy, Fz), U);
  const double X10 = Mix(Gradient(Hash(X0, Y1, Z0), Fx, Fy - 1, Fz), Gradient(Hash(X1, Y1, Z0), Fx - 1, Fy - 1, Fz), U);
  const double X01 = Mix(Gradient(Hash(X0, Y0, Z1), Fx, Fy, Fz - 1), Gradient(Hash(X1, Y0, Z1), Fx - 1, Fy, Fz - 1), U);
  const double X11 = Mix(Gradient(Hash(X0, Y1, Z1), Fx, Fy - 1, Fz - 1),
                         Gradient(Hash(X1, Y1, Z1), Fx - 1, Fy - 1, Fz - 1), U);
  return Mix(Mix(X00, X10, V), Mix(X01, X11, V), W);
}

double TNoise::Sample(const TVec3& P) const {
  // Floor, not a plain cast, keeps fractions in 0..1 below zero: -0.25 gives cell -1 and fraction
  // 0.75.
  const double FloorX = std::floor(P.X), FloorY = std::floor(P.Y), FloorZ = std::floor(P.Z);
  const int X = static_cast<int>(FloorX), Y = static_cast<int>(FloorY), Z = static_cast<int>(FloorZ);
  return Lattice(X, X + 1, Y, Y + 1, Z, Z + 1, P.X - FloorX, P.Y - FloorY, P.Z - FloorZ);
}

double TNoise::SamplePeriodic(const TVec3& P, int PeriodX, int PeriodY) const {
  const double FloorX = std::floor(P.X), FloorY = std::floor(P.Y), FloorZ = std::floor(P.Z);
  // The remainder of a negative value is negative, hence the second step: -1 with period 4 gives
  // -1, then 3. Periods must be positive.
  auto Wrap = [](int Value, int Period) { return ((Value % Period) + Period) % Period; };
  const int X = Wrap(static_cast<int>(FloorX), PeriodX), Y = Wrap(static_cast<int>(FloorY), PeriodY);
  const int Z = static_cast<int>(FloorZ);
  return Lattice(X, Wrap(X + 1, PeriodX), Y, Wrap(Y + 1, PeriodY), Z, Z + 1, P.X - FloorX,
                 P.Y - FloorY, P.Z - FloorZ);
}

double TNoise::FractalPeriodic(const TVec3& P, int PeriodX, int PeriodY, int Octaves, double Gain) const {
  double Sum = 0, Amplitude = 1, Total = 0, Frequency = 1;
  for (int i = 0; i < Octaves; ++i) {
    const int Scale = 1 << i;
    // With PeriodX 4, the third octave samples at four times the frequency and wraps after 16
    // cells, which is again 4 units of P.
    Sum += Amplitude * SamplePeriodic(P * Frequency + TVec3{0, 0, i * 11.1}, PeriodX * Scale, PeriodY * Scale);
    Total += Amplitude;
    Amplitude *= Gain;
    Frequency *= 2.0;
  }
  // Octaves must be at least 1, or this divides zero by zero.
  return Sum / Total;
}

double TNoise::Fractal(const TVec3& P, int Octaves, double Gain) const {
  double Sum = 0, Amplitude = 1, Total = 0, Frequency = 1;
  for (int i = 0; i < Octaves; ++i) {
    // Each octave is shifted so that the lattice points of the layers do not line up.
    Sum += Amplitude * Sample(P * Frequency + TVec3{i * 17.3, i * 5.9, i * 11.1});
    Total += Amplitude;
    Amplitude *= Gain;
    Frequency *= 2.0;
  }
  return Sum / Total;
}

double TNoise::Turbulence(const TVec3& P, int Octaves, double Gain) const {
  double Sum = 0, Amplitude = 1, Total = 0, Frequency = 1;
  for (int i = 0; i < Octaves; ++i) {
    Sum += Amplitude * std::fabs(Sample(P * Frequency + TVec3{i * 13.7, i * 3.1, i * 7.7}));
    Total += Amplitude;
    Amplitude *= Gain;
    Frequency *= 2.0;
  }
  // The 1.6 stretches the average towards white; anything from 0.625 up clamps to 1.
  return Clamp01(Sum / Total * 1.6);
}

double TNoise::Ridged(const TVec3& P, int Octaves, double Gain) const {
  double Sum = 0, Amplitude = 1, Total = 0, Frequency = 1;
  for (int i = 0; i < Octaves; ++i) {
    const double Crest = 1.0 - std::fabs(Sample(P * Frequency + TVec3{i * 9.3, i * 15.1, i * 2.9}));
    // Squaring narrows the crests: noise of 0.5 leaves 0.25, while noise of 0 keeps the full 1.
    Sum += Amplitude * Crest * Crest;
    Total += Amplitude;
    Amplitude *= Gain;
    Frequency *= 2.0;
  }
  return Clamp01(Sum / Total);
}

double SmoothStep(double Edge0, double Edge1, double X) {
  // The edges must differ. In falling order both differences change sign: edges 1 and 0 with X
  // 0.25 give T = 0.75.
  const double T = Clamp01((X - Edge0) / (Edge1 - Edge0));
  return T * T * (3 - 2 * T);
}

double Clamp01(double X) { return X < 0 ? 0 : (X > 1 ? 1 : X); }

// T is not clamped, so values outside 0..1 extrapolate.
double Mix(double A, double B, double T) { return A + (B - A) * T; }
