// Sphere maps for the sun, the planets and the Moon. Everything is sampled as 3D noise on
// the unit sphere, so the maps have no seam and no stretching at the poles; near each pole
// the map fades to one colour, because the sphere's pole is a single vertex.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "assets/generator/Random.h"
#include "assets/generator/Textures.h"

namespace {

constexpr double Degrees = M_PI / 180.0;

// A colour ramp: Stops sorted by position.
TColor Ramp(const std::vector<std::pair<double, TColor>>& Stops, double X) {
  if (X <= Stops.front().first) return Stops.front().second;
  for (size_t i = 1; i < Stops.size(); ++i)
    if (X <= Stops[i].first) {
      const double T = (X - Stops[i - 1].first) / (Stops[i].first - Stops[i - 1].first);
      return MixColor(Stops[i - 1].second, Stops[i].second, T * T * (3 - 2 * T));
    }
  return Stops.back().second;
}

TVec3 RandomDirection(TRandom& Random) {
  const double Z = Random.Range(-1, 1), Angle = Random.Range(0, 2 * M_PI);
  const double R = std::sqrt(1 - Z * Z);
  return {R * std::cos(Angle), R * std::sin(Angle), Z};
}

struct TCrater {
  TVec3 Centre;
  double Radius;  // chord length on the unit sphere
  double Depth;
  bool Rays;
};

std::vector<TCrater> MakeCraters(uint64_t Seed, int Count, double MinRadius, double MaxRadius) {
  TRandom Random(Seed);
  std::vector<TCrater> Craters;
  for (int i = 0; i < Count; ++i) {
    TCrater Crater;
    Crater.Centre = RandomDirection(Random);
    const double T = Random.Uniform();
    Crater.Radius = MinRadius * std::pow(MaxRadius / MinRadius, T * T * T);
    Crater.Depth = Random.Range(0.5, 1.0);
    Crater.Rays = Crater.Radius > 0.6 * MaxRadius && Random.Uniform() < 0.5;
    Craters.push_back(Crater);
  }
  return Craters;
}

// Brightness change from the craters at P: a dark floor, a bright rim, a faint halo, and
// rays for a few young ones. Shading leans towards one side so the bowls read as hollows.
double CraterShade(const std::vector<TCrater>& Craters, const TVec3& P, const TNoise& Noise) {
  double Shade = 0;
  for (const TCrater& Crater : Craters) {
    const TVec3 Offset = P - Crater.Centre;
    const double Distance = Length(Offset);
    const double T = Distance / Crater.Radius;
    if (T > 3.0) continue;
    const TVec3 Side = Normalized(Cross(Crater.Centre, TVec3{0, 0, 1}) + TVec3{1e-9, 0, 0});
    const double Lean = Distance > 0 ? Dot(Offset, Side) / Distance : 0;
    if (T < 1.0) {
      Shade -= Crater.Depth * (0.14 * (1 - T * T) + 0.08 * T * Lean);
    }
    Shade += Crater.Depth * 0.11 * std::exp(-std::pow((T - 1.0) / 0.13, 2)) * (1 - 0.5 * Lean);
    if (T > 1.0) Shade += Crater.Depth * 0.025 * std::exp(-(T - 1.0) * 2.5);
    if (Crater.Rays && T > 1.0) {
      const double Ray = Noise.Sample(Normalized(Offset + Crater.Centre * 1e-3) * 9.0 + Crater.Centre * 5.0);
      Shade += 0.07 * std::max(0.0, Ray * 3 - 0.6) * std::exp(-(T - 1.0) * 0.9);
    }
  }
  return Shade;
}

// Blends towards Pole within the last few degrees before each pole.
TColor CalmPoles(const TColor& Color, const TColor& Pole, double Latitude, double From = 78 * Degrees) {
  return MixColor(Color, Pole, SmoothStep(From, 86 * Degrees, std::fabs(Latitude)));
}

}  // namespace

TImage PaintSun(int Width, int Height) {
  const TNoise Noise(101);
  const std::vector<std::pair<double, TColor>> Stops = {
      {0.20, Rgb(200, 70, 5)}, {0.45, Rgb(242, 128, 20)}, {0.65, Rgb(255, 178, 48)},
      {0.85, Rgb(255, 218, 108)}, {1.00, Rgb(255, 240, 175)}};
  // Sunspots in the active belts either side of the equator: a dark umbra inside a lighter,
  // streaked penumbra, with faculae (bright patches) round each group.
  struct TSpot {
    TVec3 Centre;
    double Radius;  // the penumbra's, as a chord on the unit sphere
  };
  TRandom Random(102);
  std::vector<TSpot> Spots;
  for (int I = 0; I < 16; ++I) {
    const double Latitude = (Random.Uniform() < 0.5 ? -1 : 1) * Random.Range(8, 32) * Degrees;
    const double Longitude = Random.Range(0, 2 * M_PI);
    const TVec3 Centre{std::cos(Latitude) * std::cos(Longitude), std::cos(Latitude) * std::sin(Longitude),
                       std::sin(Latitude)};
    const double Radius = Random.Range(0.02, 0.06);
    Spots.push_back({Centre, Radius});
    // A smaller follower or two beside the larger ones, as spots come in groups.
    if (Radius > 0.028)
      for (int F = 0; F < 2; ++F)
        Spots.push_back({Normalized(Centre + TVec3{Random.Range(-0.08, 0.08), Random.Range(-0.08, 0.08),
                                                   Random.Range(-0.02, 0.02)}),
                         Radius * Random.Range(0.3, 0.55)});
  }
  TImage Image = PaintSphereMap(Width, Height, 4, [&](const TVec3& D, double Latitude, double, double& Alpha) {
    // Light-giving texels carry alpha 2 of 255: the scene's shaders read alpha 1 to 4 as the
    // sun's surface, which shines instead of being lit and alone gives the glow.
    Alpha = 2.0 / 255.0;
    // Granulation: bright cells parted by dark lanes, over a faint supergranular pattern.
    const TVec3 Warp{Noise.Fractal(D * 2.0, 3), Noise.Fractal(D * 2.0 + TVec3{5, 1, 3}, 3), 0};
    const double Cells = Noise.Turbulence(D * 5.0 + Warp * 0.8, 4);
    const double Granule = 1.0 - std::fabs(Noise.Sample(D * 30.0 + Warp * 0.3));
    const double Fine = Noise.Fractal(D * 70.0, 2);
    double Level = 0.50 + 0.08 * Cells + 0.24 * Granule * Granule + 0.04 * Fine;
    double Umbra = 0, Penumbra = 0, Facula = 0;
    for (const TSpot& Spot : Spots) {
      const TVec3 Offset = D - Spot.Centre;
      const double T = Length(Offset) / Spot.Radius;
      if (T > 3.2) continue;
      // Filaments run outwards from the umbra: noise across the spot's radial direction.
      const double Streak = Noise.Sample(Normalized(Offset + Spot.Centre * 1e-4) * 14.0 + Spot.Centre * 7.0);
      Penumbra = std::max(Penumbra, SmoothStep(1.0, 0.9, T) * (0.75 + 0.25 * Streak));
      Umbra = std::max(Umbra, SmoothStep(0.46, 0.36, T));
      Facula = std::max(Facula, SmoothStep(1.0, 1.3, T) * SmoothStep(3.2, 1.8, T));
    }
    Level += 0.22 * Facula * std::max(0.0, Noise.Fractal(D * 30.0, 2) + 0.4);
    TColor Color = Ramp(Stops, Level);
    Color = MixColor(Color, Rgb(150, 62, 12), 0.85 * Penumbra);
    Color = MixColor(Color, Rgb(45, 14, 4), 0.95 * Umbra);
    return CalmPoles(Color, Rgb(255, 200, 80), Latitude);
  });
  return Image;
}

TImage PaintMercury(int Width, int Height) {
  const TNoise Noise(202);
  const std::vector<TCrater> Craters = MakeCraters(203, 260, 0.02, 0.22);
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    const double Base = 0.56 + 0.07 * Noise.Fractal(D * 3.0, 5) + 0.03 * Noise.Fractal(D * 20.0, 3);
    const double Level = Base + CraterShade(Craters, D, Noise);
    const TColor Color = Rgb(255, 244, 230) * Level;
    return CalmPoles(Color, Rgb(255, 244, 230) * 0.56, Latitude);
  });
}

TImage PaintMoon(int Width, int Height) {
  const TNoise Noise(303);
  const std::vector<TCrater> Craters = MakeCraters(304, 180, 0.02, 0.2);
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    // The maria gather on the side that faces the Earth (longitude pi, direction -x here).
    const double Basin = Noise.Fractal(D * 1.8, 6) + 0.28 * (-D.X) - 0.05;
    const double Mare = 0.85 * SmoothStep(-0.02, 0.16, Basin);
    const double Highland = 0.70 + 0.06 * Noise.Fractal(D * 6.0, 4);
    const double Level = Mix(Highland, 0.40 + 0.03 * Noise.Fractal(D * 9.0, 3), Mare) +
                         CraterShade(Craters, D, Noise) * (1 - 0.6 * Mare);
    const TColor Color = MixColor(Rgb(250, 248, 240), Rgb(225, 228, 240), Mare) * Level;
    return CalmPoles(Color, Rgb(250, 248, 240) * 0.68, Latitude);
  });
}

TImage PaintVenus(int Width, int Height) {
  const TNoise Noise(404);
  const std::vector<std::pair<double, TColor>> Stops = {
      {-0.6, Rgb(200, 165, 105)}, {-0.2, Rgb(225, 198, 140)}, {0.2, Rgb(240, 222, 170)},
      {0.6, Rgb(250, 240, 205)}};
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    // Cloud bands swept along the latitudes, bent by a slow swirl.
    const double Swirl = Noise.Fractal(D * 1.5, 4);
    const double Band = std::sin(Latitude * 7.0 + Swirl * 3.0);
    const double Detail = Noise.Fractal(TVec3{D.X * 3, D.Y * 3, D.Z * 9} + TVec3{Swirl, 0, 0}, 5);
    const TColor Color = Ramp(Stops, 0.35 * Band + 0.9 * Detail);
    return CalmPoles(Color, Rgb(228, 205, 150), Latitude);
  });
}

TImage PaintEarth(int Width, int Height) {
  const TNoise Shape(505), Climate(506), Clouds(507);
  const double SeaLevel = 0.07;
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    const double AbsLatitude = std::fabs(Latitude) / Degrees;
    const double Height = Shape.Fractal(D * 1.4, 8, 0.52) + 0.06 * Shape.Ridged(D * 3.0, 4);
    const double Moisture = Climate.Fractal(D * 2.2, 5);
    TColor Surface;
    if (Height < SeaLevel) {
      const double Depth = SmoothStep(0.0, 0.18, SeaLevel - Height);
      Surface = MixColor(Rgb(28, 92, 150), Rgb(8, 28, 82), Depth);
    } else {
      const double Elevation = Height - SeaLevel;
      const double Dry = SmoothStep(8, 20, AbsLatitude) * SmoothStep(38, 28, AbsLatitude);
      TColor Lowland = MixColor(Rgb(42, 98, 38), Rgb(96, 124, 58), SmoothStep(-0.1, 0.15, -Moisture));
      Lowland = MixColor(Lowland, Rgb(206, 176, 118), Dry * SmoothStep(-0.05, 0.1, -Moisture + 0.1));
      Lowland = MixColor(Lowland, Rgb(120, 112, 92), SmoothStep(50, 65, AbsLatitude));
      Surface = MixColor(Lowland, Rgb(118, 104, 88), SmoothStep(0.12, 0.22, Elevation));
      Surface = MixColor(Surface, Rgb(236, 236, 242), SmoothStep(0.26, 0.30, Elevation));
    }
    const double IceEdge = 70 + 6 * Climate.Fractal(D * 4.0, 3) / 0.3;
    Surface = MixColor(Surface, Rgb(236, 242, 248), SmoothStep(IceEdge - 1.5, IceEdge + 1.5, AbsLatitude));
    // Clouds: swirled noise, thicker along the equator and the mid-latitude storm tracks.
    const TVec3 Warp{Clouds.Fractal(D * 2.0, 3), Clouds.Fractal(D * 2.0 + TVec3{3, 7, 1}, 3), 0};
    const double Belts = 0.10 * std::exp(-std::pow(AbsLatitude / 8, 2)) +
                         0.08 * std::exp(-std::pow((AbsLatitude - 55) / 10, 2)) -
                         0.08 * std::exp(-std::pow((AbsLatitude - 25) / 8, 2));
    const double Cover = SmoothStep(0.06, 0.34, Clouds.Fractal(D * 2.6 + Warp * 1.2, 6) + Belts);
    const TColor Color = MixColor(Surface, Rgb(250, 250, 252), 0.92 * Cover);
    return CalmPoles(Color, Rgb(238, 243, 248), Latitude);
  });
}

TImage PaintMars(int Width, int Height) {
  const TNoise Noise(606);
  const std::vector<TCrater> Craters = MakeCraters(607, 60, 0.02, 0.12);
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    const double Albedo = Noise.Fractal(D * 1.8, 6);
    TColor Color = MixColor(Rgb(196, 98, 52), Rgb(118, 56, 36), SmoothStep(-0.02, 0.12, Albedo));
    Color = MixColor(Color, Rgb(222, 142, 88), SmoothStep(-0.08, -0.2, Albedo));
    Color = Color * (1.0 + 0.6 * CraterShade(Craters, D, Noise) + 0.08 * Noise.Fractal(D * 16.0, 3));
    const double CapEdge = 74 + 4 * Noise.Fractal(D * 5.0, 3) / 0.3;
    Color = MixColor(Color, Rgb(242, 236, 230), SmoothStep(CapEdge - 1.5, CapEdge + 1.5, std::fabs(Latitude) / Degrees));
    return CalmPoles(Color, Rgb(242, 236, 230), Latitude);
  });
}

TImage PaintJupiter(int Width, int Height) {
  const TNoise Noise(707);
  // Zones and belts by the sine of the latitude, south to north.
  const std::vector<std::pair<double, TColor>> Bands = {
      {-1.00, Rgb(150, 140, 132)}, {-0.78, Rgb(172, 154, 134)}, {-0.60, Rgb(204, 180, 146)},
      {-0.47, Rgb(170, 124, 88)},  {-0.36, Rgb(232, 216, 190)}, {-0.22, Rgb(226, 208, 178)},
      {-0.14, Rgb(178, 118, 76)},  {-0.05, Rgb(238, 228, 208)}, {0.05, Rgb(230, 214, 186)},
      {0.14, Rgb(168, 106, 66)},   {0.26, Rgb(232, 214, 186)},  {0.38, Rgb(182, 136, 98)},
      {0.50, Rgb(218, 198, 162)},  {0.66, Rgb(178, 158, 136)},  {1.00, Rgb(150, 140, 132)}};
  // The spot lies on the side the tour shows when it brings Jupiter nearest (from near the
  // sun, about 160 degrees round from the face turned to the sun).
  const double SpotLatitude = -22 * Degrees, SpotLongitude = 22 * Degrees;
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double Longitude, double&) {
    // Turbulence stretched along the latitudes drags the band edges into streaks.
    const TVec3 Stretched{D.X * 2.5, D.Y * 2.5, D.Z * 14.0};
    const double Shear = Noise.Fractal(Stretched, 6);
    const TVec3 Eddy{Noise.Fractal(D * 6.0, 3), Noise.Fractal(D * 6.0 + TVec3{2, 8, 5}, 3), 0};
    const double Y = std::sin(Latitude) + 0.06 * Shear + 0.025 * Noise.Fractal(D * 14.0 + Eddy * 1.5, 4);
    TColor Color = Ramp(Bands, Y) * (1.0 + 0.10 * Noise.Fractal(Stretched * 2.0 + TVec3{4, 4, 4}, 4));
    // The Great Red Spot, with the pale collar around it.
    double DLon = Longitude - SpotLongitude;
    DLon = std::remainder(DLon, 2 * M_PI);
    const double U = DLon / (13 * Degrees), V = (Latitude - SpotLatitude) / (6.5 * Degrees);
    const double Radius = std::sqrt(U * U + V * V);
    if (Radius < 1.6) {
      const double Swirl = std::sin(Radius * 9.0 + std::atan2(V, U) * 2.0 + 3.0 * Noise.Sample(D * 30.0));
      const TColor Spot = MixColor(Rgb(196, 88, 56), Rgb(178, 72, 48), 0.5 + 0.5 * Swirl);
      Color = MixColor(Color, Rgb(240, 226, 204), SmoothStep(1.6, 1.15, Radius) * 0.8);
      Color = MixColor(Color, Spot, SmoothStep(1.0, 0.8, Radius));
    }
    return CalmPoles(Color, Rgb(150, 140, 132), Latitude);
  });
}

TImage PaintSaturn(int Width, int Height) {
  const TNoise Noise(808);
  // Butterscotch zones and tawny belts, with the contrast it needs to read as banded in the
  // scene's soft light; the poles fade to grey.
  const std::vector<std::pair<double, TColor>> Bands = {
      {-1.00, Rgb(160, 156, 140)}, {-0.70, Rgb(196, 168, 116)}, {-0.46, Rgb(238, 206, 142)},
      {-0.32, Rgb(198, 148, 84)},  {-0.14, Rgb(244, 214, 148)}, {0.00, Rgb(254, 234, 176)},
      {0.12, Rgb(240, 204, 136)},  {0.26, Rgb(194, 142, 80)},   {0.42, Rgb(236, 202, 138)},
      {0.66, Rgb(194, 166, 114)},  {1.00, Rgb(160, 156, 140)}};
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    // Calm bands; the faint swirl is slow along each row, so the run-length file stays small.
    const double Y = std::sin(Latitude) + 0.012 * Noise.Fractal(TVec3{D.X * 1.5, D.Y * 1.5, D.Z * 10}, 3);
    return CalmPoles(Ramp(Bands, Y), Rgb(160, 156, 140), Latitude);
  });
}

TImage PaintUranus(int Width, int Height) {
  const TNoise Noise(909);
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double, double&) {
    const double Y = std::sin(Latitude);
    const double Level = 1.0 + 0.025 * std::sin(Y * 9.0) + 0.012 * Noise.Fractal(TVec3{D.X, D.Y, D.Z * 8}, 3);
    const TColor Color = MixColor(Rgb(122, 184, 196), Rgb(146, 200, 210), SmoothStep(0.3, 0.9, std::fabs(Y)));
    return CalmPoles(Color * Level, Rgb(146, 200, 210), Latitude);
  });
}

TImage PaintNeptune(int Width, int Height) {
  const TNoise Noise(1010);
  const std::vector<std::pair<double, TColor>> Bands = {
      {-1.0, Rgb(52, 92, 200)}, {-0.55, Rgb(36, 70, 182)}, {-0.35, Rgb(46, 86, 206)},
      {0.0, Rgb(56, 104, 220)}, {0.35, Rgb(40, 78, 196)},  {0.6, Rgb(34, 66, 176)},
      {1.0, Rgb(52, 92, 200)}};
  const double SpotLatitude = -20 * Degrees, SpotLongitude = M_PI + 0.7;
  return PaintSphereMap(Width, Height, 3, [&](const TVec3& D, double Latitude, double Longitude, double&) {
    const TVec3 Stretched{D.X * 3.0, D.Y * 3.0, D.Z * 16.0};
    TColor Color = Ramp(Bands, std::sin(Latitude) + 0.03 * Noise.Fractal(Stretched, 4));
    // High white streaks in two belts.
    const double Streak = Noise.Fractal(Stretched * 1.5 + TVec3{7, 7, 7}, 5);
    const double AbsLatitude = std::fabs(Latitude) / Degrees;
    const double Belt = std::exp(-std::pow((AbsLatitude - 32) / 7, 2));
    Color = MixColor(Color, Rgb(210, 225, 250), Belt * SmoothStep(0.12, 0.3, Streak) * 0.8);
    const double DLon = std::remainder(Longitude - SpotLongitude, 2 * M_PI);
    const double U = DLon / (12 * Degrees), V = (Latitude - SpotLatitude) / (6 * Degrees);
    const double Radius = std::sqrt(U * U + V * V);
    Color = MixColor(Color, Rgb(18, 36, 112), SmoothStep(1.0, 0.75, Radius));
    const double U2 = (DLon - 2 * Degrees) / (6 * Degrees), V2 = (Latitude - SpotLatitude + 9 * Degrees) / (2 * Degrees);
    Color = MixColor(Color, Rgb(225, 235, 252), SmoothStep(1.0, 0.6, std::sqrt(U2 * U2 + V2 * V2)));
    return CalmPoles(Color, Rgb(52, 92, 200), Latitude);
  });
}

TImage PaintSaturnRings(int Width, int Height) {
  const TNoise Noise(1111);
  // Density and colour across the ring, inner edge first: the faint C ring, the bright B
  // ring, the Cassini division, the A ring with the Encke gap.
  const std::vector<std::pair<double, TColor>> Colors = {
      {0.00, Rgb(160, 150, 132)}, {0.20, Rgb(186, 172, 146)}, {0.26, Rgb(238, 222, 186)},
      {0.55, Rgb(250, 236, 200)}, {0.62, Rgb(214, 198, 164)}, {0.70, Rgb(226, 210, 176)},
      {1.00, Rgb(200, 186, 154)}};
  const std::vector<std::pair<double, TColor>> Density = {
      {0.00, TColor{0.25, 0, 0}}, {0.20, TColor{0.45, 0, 0}}, {0.25, TColor{0.92, 0, 0}},
      {0.58, TColor{0.98, 0, 0}}, {0.60, TColor{0.08, 0, 0}}, {0.66, TColor{0.08, 0, 0}},
      {0.68, TColor{0.80, 0, 0}}, {0.95, TColor{0.72, 0, 0}}, {1.00, TColor{0.0, 0, 0}}};
  TImage Image(Width, Height, 4);
  for (int X = 0; X < Width; ++X) {
    const double U = (X + 0.5) / Width;
    const double Ringlets = 0.10 * Noise.Sample({U * 140.0, 0.5, 0.5}) + 0.06 * Noise.Sample({U * 400.0, 0.5, 0.5});
    double Alpha = Ramp(Density, U).R + Ringlets;
    if (std::fabs(U - 0.89) < 0.006) Alpha *= 0.15;  // the Encke gap
    // Never fully clear: the scene's shaders read alpha 0 as a room texel.
    Alpha = std::max(8.0 / 255.0, Clamp01(Alpha));
    const TColor Color = Ramp(Colors, U) * (0.6 + 0.4 * Alpha + Ringlets);
    for (int Y = 0; Y < Height; ++Y) Image.Set(X, Y, Color, Alpha);
  }
  return Image;
}
