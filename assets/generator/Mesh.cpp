/*
 * Builds spheres, rings, lathed solids, tubes and boxes as indexed triangles appended to a
 * TMeshObject. The builders add their vertices first, keep the returned indices, and then join
 * them through AddTriangleFacing or AddQuadFacing with a rough outward direction, which settles
 * the winding. Round shapes repeat their first column after a full turn, because a vertex holds a
 * single texture coordinate and the seam needs two. Everything stays in z-up scene axes until
 * ToFileAxes converts a point.
 */
#include "assets/generator/Mesh.h"

#include <algorithm>
#include <cmath>

int ShininessPercentFor(double Exponent) {
  // Solves exponent = 128 - 1.28 p for p: 64 gives 50 percent and 0 gives 100. Exponents above 128
  // would turn negative and are clamped to 0 percent.
  const double Percent = (128.0 - Exponent) / 1.28;
  return static_cast<int>(std::lround(std::clamp(Percent, 0.0, 100.0)));
}

// Appends to both arrays together so they stay parallel, and returns the index that faces refer
// to.
int TMeshObject::AddVertex(const TVec3& Position, double U, double V) {
  Vertices.push_back(Position);
  TexCoords.push_back({static_cast<float>(U), static_cast<float>(V)});
  return static_cast<int>(Vertices.size()) - 1;
}

void TMeshObject::AddTriangle(int A, int B, int C) { Faces.push_back({A, B, C}); }

void TMeshObject::AddTriangleFacing(int A, int B, int C, const TVec3& Outward) {
  const TVec3 Normal = Cross(Vertices[B] - Vertices[A], Vertices[C] - Vertices[A]);
  // Outward needs only the right general direction, as just the sign counts. A triangle without
  // area gives 0 and keeps the order A, B, C.
  if (Dot(Normal, Outward) >= 0)
    AddTriangle(A, B, C);
  else
    AddTriangle(A, C, B);
}

void TMeshObject::AddQuadFacing(int A, int B, int C, int D, const TVec3& Outward) {
  // The cross product of the diagonals speaks for the whole quad, even when its corners aren't
  // quite in one plane. The corners must be passed in order around the edge; both branches split
  // along A-C.
  const TVec3 Normal = Cross(Vertices[C] - Vertices[A], Vertices[D] - Vertices[B]);
  if (Dot(Normal, Outward) >= 0) {
    AddTriangle(A, B, C);
    AddTriangle(A, C, D);
  } else {
    AddTriangle(A, C, B);
    AddTriangle(A, D, C);
  }
}

TVec3 TMeshObject::FaceNormal(int Face) const {
  const auto& F = Faces[Face];
  return Cross(Vertices[F[1]] - Vertices[F[0]], Vertices[F[2]] - Vertices[F[0]]);
}

// Scales about the origin before moving. A negative Scale would turn the faces inside out, since
// the winding isn't touched.
void TMeshObject::Transform(double Scale, const TVec3& Offset) {
  for (TVec3& P : Vertices) P = P * Scale + Offset;
}

int TModelSpec::TriangleCount() const {
  int Count = 0;
  for (const TMeshObject& Object : Objects) Count += static_cast<int>(Object.Faces.size());
  return Count;
}

TVec3 ToFileAxes(const TVec3& Scene, TModelFrame Frame) {
  if (Frame == TModelFrame::FileZUp) return Scene;
  // A quarter turn about x, not a mirroring, so the faces keep their winding: scene up (0, 0, 1)
  // becomes (0, -1, 0).
  return {Scene.X, -Scene.Z, Scene.Y};
}

namespace {

TVec3 Azimuthal(double Azimuth, double Radius, double Height) {
  return {Radius * std::cos(Azimuth), Radius * std::sin(Azimuth), Height};
}

}  // namespace

// Needs at least three latitudes, because the pole fans read the first and last ring between the
// poles. Four stacks and eight columns give 3 rings of 9 vertices plus 2 poles, 29 in all.
void AddSphere(TMeshObject& Object, const TVec3& Centre, double Radius,
               const std::vector<double>& Longitudes, const std::vector<double>& Latitudes,
               double SeamAzimuth) {
  const int Columns = static_cast<int>(Longitudes.size()) - 1;
  const int Stacks = static_cast<int>(Latitudes.size()) - 1;
  auto Point = [&](double Longitude, double Latitude) {
    const double Azimuth = SeamAzimuth + 2 * M_PI * Longitude;
    return TVec3{std::cos(Latitude) * std::cos(Azimuth), std::cos(Latitude) * std::sin(Azimuth),
                 std::sin(Latitude)};
  };
  const int South = Object.AddVertex(Centre + TVec3{0, 0, -Radius}, 0.5, 0.0);
  std::vector<std::vector<int>> Rings;
  for (int j = 1; j < Stacks; ++j) {
    std::vector<int> Ring;
    // Runs through i == Columns: that vertex lies where column 0 does but carries u = 1, so the
    // last column's map doesn't run backwards to 0.
    for (int i = 0; i <= Columns; ++i)
      Ring.push_back(Object.AddVertex(Centre + Point(Longitudes[i], Latitudes[j]) * Radius,
                                      Longitudes[i], 0.5 + Latitudes[j] / M_PI));
    Rings.push_back(Ring);
  }
  const int North = Object.AddVertex(Centre + TVec3{0, 0, Radius}, 0.5, 1.0);
  for (int i = 0; i < Columns; ++i) {
    const double Middle = 0.5 * (Longitudes[i] + Longitudes[i + 1]);
    Object.AddTriangleFacing(South, Rings.front()[i], Rings.front()[i + 1],
                             Point(Middle, 0.5 * (Latitudes[0] + Latitudes[1])));
    // Rings[j] lies at Latitudes[j + 1], since the south pole has no ring; hence the shifted
    // indices in the outward direction.
    for (size_t j = 0; j + 1 < Rings.size(); ++j)
      Object.AddQuadFacing(Rings[j][i], Rings[j][i + 1], Rings[j + 1][i + 1], Rings[j + 1][i],
                           Point(Middle, 0.5 * (Latitudes[j + 1] + Latitudes[j + 2])));
    Object.AddTriangleFacing(North, Rings.back()[i + 1], Rings.back()[i],
                             Point(Middle, 0.5 * (Latitudes[Stacks - 1] + Latitudes[Stacks])));
  }
}

std::vector<double> SeamGradedLongitudes(int RegularColumns) {
  // Each side of the seam: a quarter, a half and three quarters of a column, then full ones.
  // A vertex's normal leans towards its wider side by half the difference of its two
  // columns' widths, so no normal leans by more than an eighth of a column.
  const double Width = 1.0 / (RegularColumns + 3);
  // The six narrow columns add up to three full widths, which is why Width divides by
  // RegularColumns + 3. With 5 regular columns Width is 1/8 and the first steps are 1/32, 1/16 and
  // 3/32.
  std::vector<double> Steps = {Width / 4, Width / 2, Width * 3 / 4};
  for (int i = 0; i < RegularColumns; ++i) Steps.push_back(Width);
  Steps.insert(Steps.end(), {Width * 3 / 4, Width / 2, Width / 4});
  std::vector<double> Longitudes = {0.0};
  for (double Step : Steps) Longitudes.push_back(Longitudes.back() + Step);
  // The running sum can miss 1 by rounding; setting it exactly makes the seam's two edges meet.
  Longitudes.back() = 1.0;
  return Longitudes;
}

std::vector<double> EvenLatitudes(int Stacks) {
  std::vector<double> Latitudes;
  for (int j = 0; j <= Stacks; ++j) Latitudes.push_back(-M_PI / 2 + M_PI * j / Stacks);
  return Latitudes;
}

void AddRing(TMeshObject& Object, const TVec3& Centre, double Inner, double Outer, int Segments) {
  std::vector<int> InnerIndex, OuterIndex;
  // The last pair repeats the first pair's place with v = 1 instead of 0.
  for (int i = 0; i <= Segments; ++i) {
    const double Azimuth = 2 * M_PI * i / Segments;
    const double V = static_cast<double>(i) / Segments;
    InnerIndex.push_back(Object.AddVertex(Centre + Azimuthal(Azimuth, Inner, 0), 0.0, V));
    OuterIndex.push_back(Object.AddVertex(Centre + Azimuthal(Azimuth, Outer, 0), 1.0, V));
  }
  for (int i = 0; i < Segments; ++i)
    Object.AddQuadFacing(InnerIndex[i], OuterIndex[i], OuterIndex[i + 1], InnerIndex[i + 1],
                         TVec3{0, 0, 1});
}

void AddLathe(TMeshObject& Object, const TVec3& Axis, const std::vector<TProfilePoint>& Profile,
              int Columns, double SeamAzimuth, double UScale, double VStart, double VEnd) {
  const int Count = static_cast<int>(Profile.size());
  // Length walked along the profile up to each point. Pieces 3 and 1 long, mapped from 0 to 1, get
  // v = 0, 0.75 and 1. The total must not be 0, as VAt divides by it.
  std::vector<double> Arc = {0.0};
  for (int k = 1; k < Count; ++k)
    Arc.push_back(Arc.back() + std::hypot(Profile[k].Radius - Profile[k - 1].Radius,
                                          Profile[k].Height - Profile[k - 1].Height));
  auto VAt = [&](int k) { return VStart + (VEnd - VStart) * Arc[k] / Arc.back(); };
  // Row k: one vertex on the axis when the radius is 0 at an end, else Columns + 1.
  std::vector<std::vector<int>> Rows(Count);
  for (int k = 0; k < Count; ++k) {
    // Only an exact 0 at an end collapses to one vertex; a zero radius in mid-profile still gets a
    // full row of coinciding vertices, so the rows beside it match in length.
    const bool Closed = Profile[k].Radius == 0 && (k == 0 || k == Count - 1);
    if (Closed) {
      Rows[k].push_back(Object.AddVertex(Axis + TVec3{0, 0, Profile[k].Height}, 0.5 * UScale, VAt(k)));
      continue;
    }
    for (int i = 0; i <= Columns; ++i) {
      const double Azimuth = SeamAzimuth + 2 * M_PI * i / Columns;
      Rows[k].push_back(Object.AddVertex(Axis + Azimuthal(Azimuth, Profile[k].Radius, Profile[k].Height),
                                         UScale * i / Columns, VAt(k)));
    }
  }
  for (int k = 0; k + 1 < Count; ++k) {
    const double Dr = Profile[k + 1].Radius - Profile[k].Radius;
    const double Dz = Profile[k + 1].Height - Profile[k].Height;
    for (int i = 0; i < Columns; ++i) {
      const double Azimuth = SeamAzimuth + 2 * M_PI * (i + 0.5) / Columns;
      // The profile's direction (Dr, Dz) turned a quarter to the right. A wall walked upwards has
      // Dr = 0 and faces away from the axis; a top walked inwards has Dr < 0 and faces up.
      const TVec3 Outward{Dz * std::cos(Azimuth), Dz * std::sin(Azimuth), -Dr};
      const std::vector<int>& Lower = Rows[k];
      const std::vector<int>& Upper = Rows[k + 1];
      if (Lower.size() == 1)
        Object.AddTriangleFacing(Lower[0], Upper[i], Upper[i + 1], Outward);
      else if (Upper.size() == 1)
        Object.AddTriangleFacing(Lower[i], Lower[i + 1], Upper[0], Outward);
      else
        Object.AddQuadFacing(Lower[i], Lower[i + 1], Upper[i + 1], Upper[i], Outward);
    }
  }
}

// Sweeps the side wall only: no faces close the two ends.
void AddTube(TMeshObject& Object, const std::vector<TSweepPoint>& Path, int Sides, double URepeat,
             double VStart, double VEnd) {
  const int Count = static_cast<int>(Path.size());
  std::vector<double> Arc = {0.0};
  for (int k = 1; k < Count; ++k) Arc.push_back(Arc.back() + Length(Path[k].Centre - Path[k - 1].Centre));
  const TVec3 Across{0, 1, 0};
  std::vector<std::vector<int>> Rows(Count);
  std::vector<std::vector<TVec3>> Normals(Count);
  for (int k = 0; k < Count; ++k) {
    // Runs from the previous point to the next, so a section at a bend splits the angle; at the
    // ends the clamped index leaves the one adjoining piece.
    const TVec3 Tangent = Normalized(Path[std::min(k + 1, Count - 1)].Centre - Path[std::max(k - 1, 0)].Centre);
    // Perpendicular to both the path and y. A path running along y would make this cross product
    // vanish.
    const TVec3 InPlane = Normalized(Cross(Tangent, Across));
    const double V = VStart + (VEnd - VStart) * Arc[k] / Arc.back();
    for (int i = 0; i <= Sides; ++i) {
      const double Angle = 2 * M_PI * i / Sides;
      const double C = std::cos(Angle), S = std::sin(Angle);
      const TVec3 Offset = InPlane * (Path[k].InPlane * C) + Across * (Path[k].Across * S);
      Rows[k].push_back(Object.AddVertex(Path[k].Centre + Offset, URepeat * i / Sides, V));
      // An ellipse's normal divides by the half-axes where the position multiplies, so neither may
      // be 0. With half-axes 2 and 1 at 45 degrees, the offset is (1.41, 0.71) but the normal
      // (0.35, 0.71).
      Normals[k].push_back(InPlane * (C / Path[k].InPlane) + Across * (S / Path[k].Across));
    }
  }
  for (int k = 0; k + 1 < Count; ++k)
    for (int i = 0; i < Sides; ++i)
      Object.AddQuadFacing(Rows[k][i], Rows[k][i + 1], Rows[k + 1][i + 1], Rows[k + 1][i],
                           Normals[k][i] + Normals[k][i + 1] + Normals[k + 1][i] + Normals[k + 1][i + 1]);
}

void AddBox(TMeshObject& Object, const TVec3& Min, const TVec3& Max, double TexelsPerUnit,
            const std::vector<int>& Omit) {
  const double Lo[3] = {Min.X, Min.Y, Min.Z};
  const double Hi[3] = {Max.X, Max.Y, Max.Z};
  // The upper face first and the lower last: the camera's tour looks at the table from above
  // its top, so the depth test then skips the pixels of a board's underside, which lie behind
  // its upper face, instead of shading them and painting the upper face over them.
  for (int Face : {5, 0, 1, 2, 3, 4}) {
    if (std::find(Omit.begin(), Omit.end(), Face) != Omit.end()) continue;
    // The face number holds both axis and side: 5 gives axis 2 and the positive side, +z; 0 gives
    // axis 0 and the negative side, -x.
    const int Axis = Face / 2;
    const bool Positive = Face % 2 == 1;
    int A = (Axis + 1) % 3, B = (Axis + 2) % 3;
    // On the top face of a board 1 wide in x and 4 long in y, A becomes y. The swap also reverses
    // the corners' turn, which AddQuadFacing puts right.
    if (Hi[B] - Lo[B] > Hi[A] - Lo[A]) std::swap(A, B);  // u along the longer side
    int Corner[4];
    const double Us[4] = {Lo[A], Hi[A], Hi[A], Lo[A]};
    const double Vs[4] = {Lo[B], Lo[B], Hi[B], Hi[B]};
    for (int c = 0; c < 4; ++c) {
      double P[3];
      P[Axis] = Positive ? Hi[Axis] : Lo[Axis];
      P[A] = Us[c];
      P[B] = Vs[c];
      // The map's position follows the box's place, so neighbouring boards differ.
      Corner[c] = Object.AddVertex({P[0], P[1], P[2]}, Us[c] * TexelsPerUnit,
                                   (Vs[c] + 0.37 * P[Axis]) * TexelsPerUnit);
    }
    TVec3 Outward;
    (Axis == 0 ? Outward.X : Axis == 1 ? Outward.Y : Outward.Z) = Positive ? 1 : -1;
    Object.AddQuadFacing(Corner[0], Corner[1], Corner[2], Corner[3], Outward);
  }
}
