// The teapot, built from its own profile curves: a body and a lid turned on a lathe, and a
// spout and a handle swept along paths in the plane of the body's axis. The spout and the
// handle start inside the body, so their joints need no cut.
#include <algorithm>
#include <cmath>

#include "assets/generator/Models.h"

namespace {

// Heights and radii in teapot units: the body is 2 units in radius at its widest.
const std::vector<TProfilePoint> BodyProfile = {
    {0.00, 0.00}, {1.30, 0.00}, {1.62, 0.12}, {1.88, 0.45}, {2.00, 0.90},
    {1.96, 1.38}, {1.80, 1.80}, {1.57, 2.12}, {1.42, 2.30},
};

// The lid's flange sits just outside and below the body's rim, hiding it.
const std::vector<TProfilePoint> LidProfile = {
    {1.50, 2.26}, {1.46, 2.40}, {1.10, 2.56}, {0.55, 2.72},
    {0.22, 2.82}, {0.34, 2.97}, {0.22, 3.12}, {0.00, 3.16},
};

const std::vector<TSweepPoint> SpoutPath = {
    {{1.30, 0, 0.70}, 0.62, 0.45}, {{1.95, 0, 0.78}, 0.50, 0.40}, {{2.45, 0, 1.05}, 0.36, 0.32},
    {{2.75, 0, 1.50}, 0.28, 0.26}, {{2.98, 0, 1.98}, 0.23, 0.22}, {{3.22, 0, 2.30}, 0.22, 0.21},
    {{3.42, 0, 2.42}, 0.26, 0.24},
};

const std::vector<TSweepPoint> HandlePath = {
    {{-1.45, 0, 2.02}, 0.14, 0.22}, {{-2.05, 0, 2.12}, 0.14, 0.22}, {{-2.60, 0, 1.98}, 0.14, 0.22},
    {{-2.92, 0, 1.62}, 0.14, 0.22}, {{-2.92, 0, 1.16}, 0.14, 0.22}, {{-2.66, 0, 0.80}, 0.14, 0.22},
    {{-2.22, 0, 0.56}, 0.14, 0.22}, {{-1.70, 0, 0.48}, 0.14, 0.22}, {{-1.40, 0, 0.50}, 0.14, 0.22},
};

// The path through the given points, resampled to Segments + 1 points along a Catmull-Rom
// curve, so a few hand-placed points give a smooth bend.
std::vector<TSweepPoint> Smoothed(const std::vector<TSweepPoint>& Points, int Segments) {
  const int Last = static_cast<int>(Points.size()) - 1;
  auto At = [&](int i) { return Points[std::max(0, std::min(Last, i))]; };
  std::vector<TSweepPoint> Path;
  for (int s = 0; s <= Segments; ++s) {
    const double Position = static_cast<double>(s) * Last / Segments;
    const int i = std::min(Last - 1, static_cast<int>(Position));
    const double T = Position - i, T2 = T * T, T3 = T2 * T;
    const TSweepPoint P0 = At(i - 1), P1 = At(i), P2 = At(i + 1), P3 = At(i + 2);
    auto Blend = [&](double A, double B, double C, double D) {
      return 0.5 * (2 * B + (C - A) * T + (2 * A - 5 * B + 4 * C - D) * T2 + (3 * B - A - 3 * C + D) * T3);
    };
    Path.push_back({{Blend(P0.Centre.X, P1.Centre.X, P2.Centre.X, P3.Centre.X), 0,
                     Blend(P0.Centre.Z, P1.Centre.Z, P2.Centre.Z, P3.Centre.Z)},
                    Blend(P0.InPlane, P1.InPlane, P2.InPlane, P3.InPlane),
                    Blend(P0.Across, P1.Across, P2.Across, P3.Across)});
  }
  return Path;
}

}  // namespace

TModelSpec BuildTeapot(double AxisX, double AxisY, double Size) {
  TModelSpec Model;
  Model.FileName = "teapot.3ds";
  Model.Frame = TModelFrame::FileZUp;
  TMaterialSpec Porcelain;
  Porcelain.Name = "Porcelain";
  Porcelain.Ambient = {70, 70, 76};
  Porcelain.Diffuse = {255, 255, 255};
  Porcelain.Specular = {255, 255, 255};
  Porcelain.ShininessPercent = ShininessPercentFor(60);
  Porcelain.TextureFile = "porcelain.tga";
  Model.Materials.push_back(Porcelain);

  // The map: the body's decoration in v 0..0.6, the lid's in 0.6..0.85, plain glaze above.
  // The seams of the turned parts lie behind the handle (azimuth pi).
  TMeshObject Body{"Body", Porcelain.Name};
  AddLathe(Body, {0, 0, 0}, BodyProfile, 20, M_PI, 1.0, 0.0, 0.6);
  TMeshObject Lid{"Lid", Porcelain.Name};
  AddLathe(Lid, {0, 0, 0}, LidProfile, 18, M_PI, 1.0, 0.6, 0.85);
  TMeshObject Spout{"Spout", Porcelain.Name};
  AddTube(Spout, SpoutPath, 10, 0.25, 0.88, 0.98);
  TMeshObject Handle{"Handle", Porcelain.Name};
  AddTube(Handle, Smoothed(HandlePath, 10), 8, 0.25, 0.88, 0.98);
  for (TMeshObject* Part : {&Body, &Lid, &Spout, &Handle}) {
    Part->Transform(Size, {AxisX, AxisY, 0});
    Model.Objects.push_back(*Part);
  }
  return Model;
}
