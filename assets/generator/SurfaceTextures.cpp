// Pictures that are tiled across a surface: the table's walnut, the mirror's gilt, the
// teapot's porcelain, the wallpaper and the parquet. Each repeats exactly at its edges (the
// noise is periodic over the picture), so the tiling shows no seams.
#include <algorithm>
#include <cmath>

#include "assets/generator/Random.h"
#include "assets/generator/Textures.h"

namespace {

// Coverage of a line of half-width HalfWidth at distance Distance, softened over Blur.
double Stroke(double Distance, double HalfWidth, double Blur) {
  return SmoothStep(HalfWidth + Blur, HalfWidth - Blur, std::fabs(Distance));
}

// A small hash of integers to [0, 1), for per-plank choices that must not depend on order.
double Hash01(int A, int B, int Seed) {
  uint32_t H = static_cast<uint32_t>(A) * 374761393u + static_cast<uint32_t>(B) * 668265263u +
               static_cast<uint32_t>(Seed) * 2246822519u;
  H = (H ^ (H >> 13)) * 1274126177u;
  H ^= H >> 16;
  return (H & 0xFFFFFFu) / 16777216.0;
}

// Wood grain in a plank's own coordinates: Along (the grain) and Across, in picture units
// where the picture's width is 1. Tone is 0 (dark) to 1 (light).
double Grain(const TNoise& Noise, double Along, double Across, int PeriodAlong, int Rings) {
  const double Warp = Noise.FractalPeriodic({Along * PeriodAlong, Across * 4, 0.3}, PeriodAlong, 4, 4);
  const double Ring = 0.5 + 0.5 * std::sin(2 * M_PI * (Across * Rings + 2.2 * Warp));
  const double Fibre = Noise.FractalPeriodic({Along * PeriodAlong * 2, Across * 64, 5.5}, PeriodAlong * 2, 64, 3);
  return Clamp01(0.55 * std::pow(Ring, 3.0) + 0.35 + 0.6 * Fibre);
}

}  // namespace

TImage PaintWood(int Width, int Height) {
  const TNoise Noise(1201);
  TImage Image(Width, Height, 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double Tone = Grain(Noise, (X + 0.5) / Width, (Y + 0.5) / Height, 2, 14);
      const double Figure = 0.06 * Noise.FractalPeriodic({(X + 0.5) / Width * 3, (Y + 0.5) / Height * 3, 9.1}, 3, 3, 3);
      Image.Set(X, Y, MixColor(Rgb(120, 72, 38), Rgb(200, 142, 86), Clamp01(Tone + Figure)));
    }
  return Image;
}

TImage PaintGilt(int Width, int Height) {
  const TNoise Noise(1301);
  TImage Image(Width, Height, 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double U = (X + 0.5) / Width, V = (Y + 0.5) / Height;
      // Beading along u, a fluted band along v, and worn gold.
      const double Bead = std::pow(std::fabs(std::sin(M_PI * U * 16)), 0.6);
      const double Flute = 0.5 + 0.5 * std::cos(2 * M_PI * V * 4);
      const double Wear = Noise.FractalPeriodic({U * 8, V * 8, 0.5}, 8, 8, 4);
      const double Level = 0.55 + 0.25 * Bead * Flute + 0.25 * Wear;
      Image.Set(X, Y, MixColor(Rgb(120, 82, 30), Rgb(240, 200, 110), Clamp01(Level)));
    }
  return Image;
}

TImage PaintPorcelain(int Width, int Height) {
  const TNoise Noise(1401);
  const TColor Glaze = Rgb(246, 246, 242), Cobalt = Rgb(32, 62, 152);
  const double Pixel = 1.0 / Height;
  TImage Image(Width, Height, 4);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double U = (X + 0.5) / Width;
      const double V = 1.0 - (Y + 0.5) / Height;  // the map's v: 0 at the bottom row
      TColor Color = Glaze * (1.0 + 0.015 * Noise.FractalPeriodic({U * 16, V * 16, 0.5}, 16, 16, 3));
      double Ink = 0;
      // Body: a foot line, the decorated belly band between double lines, a line under the rim.
      for (double Line : {0.195, 0.335, 0.350, 0.465, 0.480, 0.560}) Ink = std::max(Ink, Stroke(V - Line, 0.0025, Pixel));
      if (V > 0.355 && V < 0.460) {
        // Eight repeats around: a flower on a scrolling vine.
        const double A = (std::fmod(U * 8, 1.0) - 0.5) * 2.0;  // -1..1 across a repeat
        const double B = (V - 0.4075) / 0.05;                   // -1..1 across the band
        const double Vine = B - 0.45 * std::sin(M_PI * A);
        Ink = std::max(Ink, Stroke(Vine, 0.06, 0.03));
        const double Fx = A * 2.2, Fy = B;  // the flower's own axes, roughly round
        const double R = std::sqrt(Fx * Fx + Fy * Fy), Theta = std::atan2(Fy, Fx);
        const double Petal = 0.62 + 0.25 * std::cos(5 * Theta);
        Ink = std::max(Ink, SmoothStep(Petal + 0.05, Petal - 0.05, R) * (R > 0.2 ? 1.0 : 0.35));
        const double Leaf = std::hypot((A - 0.55) * 3.5, (B + 0.35 * std::cos(M_PI * A)) * 3.2 + 0.3);
        Ink = std::max(Ink, SmoothStep(0.62, 0.5, Leaf) * 0.85);
      }
      // Lid: a line at its edge, a ring of dots, the knob in solid cobalt.
      Ink = std::max(Ink, Stroke(V - 0.625, 0.0025, Pixel));
      if (V > 0.66 && V < 0.72) {
        const double A = (std::fmod(U * 24, 1.0) - 0.5) * 2.0, B = (V - 0.69) / 0.03;
        Ink = std::max(Ink, SmoothStep(0.55, 0.4, std::hypot(A * 1.3, B)));
      }
      if (V > 0.78 && V < 0.87) Ink = std::max(Ink, 0.92);
      Color = MixColor(Color, Cobalt * (0.9 + 0.15 * Noise.FractalPeriodic({U * 32, V * 32, 3.5}, 32, 32, 2)), Ink);
      Image.Set(X, Y, Color, 1.0);
    }
  return Image;
}

TImage PaintWallpaper(int Width, int Height) {
  const TNoise Noise(1501);
  const TColor Ground = Rgb(54, 80, 70), Shade = Rgb(46, 68, 60), Gold = Rgb(168, 146, 98);
  TImage Image(Width, Height, 3);
  // Two columns of medallions, the second dropped by half a repeat; a diamond trellis of
  // fine gold lines joins them.
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double U = (X + 0.5) / Width, V = (Y + 0.5) / Height;
      const double Paper = 0.03 * Noise.FractalPeriodic({U * 32, V * 32, 0.5}, 32, 32, 3);
      const double Stripe = 0.5 + 0.5 * std::cos(2 * M_PI * U * 16);
      TColor Color = MixColor(Ground, Shade, 0.35 * Stripe) * (1.0 + Paper);
      double Ink = 0;
      // Trellis: |u'| + |v'| = const lines through the medallions' midpoints.
      const double Du = std::fmod(U * 2, 1.0) - 0.5, Dv = std::fmod(V * 2, 1.0) - 0.5;
      Ink = std::max(Ink, 0.55 * Stroke(std::fabs(Du) + std::fabs(Dv) - 0.5, 0.006, 0.004));
      for (int Column = 0; Column < 2; ++Column)
        for (int Row = -1; Row <= 2; ++Row) {
          const double Cx = 0.25 + 0.5 * Column, Cy = 0.25 + 0.5 * Row + 0.25 * Column;
          double Px = U - Cx, Py = V - Cy;
          Px -= std::round(Px);  // the nearest copy across the picture's edges
          Py -= std::round(Py);
          const double R = std::hypot(Px, Py) / 0.17, Theta = std::atan2(Py, Px);
          if (R > 1.3) continue;
          // A rosette: eight petals inside a scalloped ring, four long leaves outside.
          const double Petal = 0.45 + 0.12 * std::cos(8 * Theta);
          double Motif = SmoothStep(Petal + 0.03, Petal - 0.03, R) * (R < 0.12 ? 0.6 : 1.0);
          const double Ring = 0.68 + 0.04 * std::cos(16 * Theta);
          Motif = std::max(Motif, Stroke(R - Ring, 0.035, 0.02));
          const double Leaf = 0.9 + 0.35 * std::pow(std::fabs(std::cos(2 * Theta)), 12.0);
          Motif = std::max(Motif, Stroke(R - 0.5 * (Leaf + 0.72), 0.5 * (Leaf - 0.72), 0.02) * 0.6);
          Ink = std::max(Ink, Motif);
        }
      Color = MixColor(Color, Gold * (0.92 + 2.0 * Paper), Ink);
      Image.Set(X, Y, Color);
    }
  return Image;
}

TImage PaintParquet(int Width, int Height) {
  const TNoise Noise(1601);
  const TColor Oak[] = {Rgb(176, 124, 72), Rgb(160, 108, 60), Rgb(192, 140, 86), Rgb(168, 118, 66)};
  const int Rows = 8, PlanksPerRow = 2;
  TImage Image(Width, Height, 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const double U = (X + 0.5) / Width, V = (Y + 0.5) / Height;
      const int Row = std::min(Rows - 1, static_cast<int>(V * Rows));
      const double Offset = Hash01(Row, 0, 7) * 0.8 + 0.1;  // where this row's joints fall
      double Along = U * PlanksPerRow - Offset;
      const int Plank = static_cast<int>(std::floor(Along));
      Along -= Plank;
      const int PlankId = ((Plank % PlanksPerRow) + PlanksPerRow) % PlanksPerRow;
      const double Across = V * Rows - Row;
      const double Pick = Hash01(Row, PlankId, 11);
      const TColor Base = Oak[static_cast<int>(Pick * 4) % 4];
      const double Tone = Grain(Noise, std::fmod(U + Pick * 0.5, 1.0), (Row + Across) / Rows + Pick, 2, 24);
      TColor Color = Base * (0.82 + 0.3 * Tone);
      // Dark joints and a slight bevel along each edge.
      const double EdgeAcross = std::min(Across, 1.0 - Across) * Height / Rows;
      const double EdgeAlong = std::min(Along, 1.0 - Along) * Width / PlanksPerRow;
      const double Edge = std::min(EdgeAcross, EdgeAlong);
      Color = Color * (0.45 + 0.55 * SmoothStep(0.5, 3.0, Edge));
      Image.Set(X, Y, Color);
    }
  return Image;
}
