/*
 * Stores painted colours as bytes and fills a sphere's map by asking a painter for the colour in
 * each pixel's direction.
 */
#include "assets/generator/Image.h"

#include <cmath>

uint8_t ToByte(double Value) {
  // Rounds to nearest: 0.5 gives floor(128.0) = 128, and 1.0 gives floor(255.5) = 255, so the cast
  // can't overflow.
  const double Scaled = std::floor(Clamp01(Value) * 255.0 + 0.5);
  return static_cast<uint8_t>(Scaled);
}

void TImage::Set(int X, int Y, const TColor& Color, double Alpha) {
  uint8_t* Pixel = &Pixels[(size_t(Y) * Width + X) * Channels];
  Pixel[0] = ToByte(Color.R);
  Pixel[1] = ToByte(Color.G);
  Pixel[2] = ToByte(Color.B);
  if (Channels == 4) Pixel[3] = ToByte(Alpha);
}

TColor TImage::Get(int X, int Y) const {
  const uint8_t* Pixel = &Pixels[(size_t(Y) * Width + X) * Channels];
  return Rgb(Pixel[0], Pixel[1], Pixel[2]);
}

TImage PaintSphereMap(int Width, int Height, int Channels, const TSpherePainter& Paint) {
  TImage Image(Width, Height, Channels);
  for (int Y = 0; Y < Height; ++Y) {
    // Sampled at row centres, so no row sits on a pole: with Height 2 the latitudes are +pi/4 and
    // -pi/4.
    const double Latitude = M_PI / 2 - M_PI * (Y + 0.5) / Height;
    const double CosLat = std::cos(Latitude), SinLat = std::sin(Latitude);
    for (int X = 0; X < Width; ++X) {
      const double Longitude = 2 * M_PI * (X + 0.5) / Width;
      const TVec3 Direction{CosLat * std::cos(Longitude), CosLat * std::sin(Longitude), SinLat};
      double Alpha = 1.0;
      const TColor Color = Paint(Direction, Latitude, Longitude, Alpha);
      Image.Set(X, Y, Color, Alpha);
    }
  }
  return Image;
}
