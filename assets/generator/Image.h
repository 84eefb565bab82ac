// Pictures as the generator paints them: 8-bit channels, rows top-down (the writers' order),
// and the colour arithmetic the painters share.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/generator/Noise.h"

struct TColor {
  double R = 0, G = 0, B = 0;
};

inline TColor operator+(const TColor& A, const TColor& B) { return {A.R + B.R, A.G + B.G, A.B + B.B}; }
inline TColor operator*(const TColor& A, double S) { return {A.R * S, A.G * S, A.B * S}; }
inline TColor operator*(const TColor& A, const TColor& B) { return {A.R * B.R, A.G * B.G, A.B * B.B}; }
inline TColor MixColor(const TColor& A, const TColor& B, double T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}
// A colour from 0..255 components.
inline TColor Rgb(int R, int G, int B) { return {R / 255.0, G / 255.0, B / 255.0}; }

struct TImage {
  int Width = 0;
  int Height = 0;
  int Channels = 3;  // 3: red, green, blue; 4: red, green, blue, alpha
  std::vector<uint8_t> Pixels;

  TImage() = default;
  TImage(int W, int H, int C) : Width(W), Height(H), Channels(C), Pixels(size_t(W) * H * C, 0) {}
  // Row 0 is the top row. Components are clamped to 0..1 and rounded.
  void Set(int X, int Y, const TColor& Color, double Alpha = 1.0);
  TColor Get(int X, int Y) const;
};

uint8_t ToByte(double Value);

// Paints an equirectangular map: column X is longitude 2*pi*(X+0.5)/W east of the map's left
// edge, row Y runs from the north pole (top) to the south pole. Paint receives the unit
// direction (z towards the north pole, x towards longitude 0) and returns colour and alpha.
using TSpherePainter = std::function<TColor(const TVec3& Direction, double Latitude, double Longitude,
                                            double& Alpha)>;
TImage PaintSphereMap(int Width, int Height, int Channels, const TSpherePainter& Paint);
