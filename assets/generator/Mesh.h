// Models as plain data: objects (vertices, texture coordinates, triangles) and materials,
// built in the scene's frame (z up) and turned into the file's axes when written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/generator/Noise.h"

struct TMaterialSpec {
  std::string Name;
  std::array<uint8_t, 3> Ambient{};
  std::array<uint8_t, 3> Diffuse{};
  std::array<uint8_t, 3> Specular{};
  int ShininessPercent = 0;  // the loader turns p into a GL exponent of 128 - 1.28 p
  std::string TextureFile;   // empty for a plain-coloured material
};

// The percentage that gives the wanted GL specular exponent (0 to 128).
int ShininessPercentFor(double Exponent);

struct TTexCoordPair {
  float U = 0, V = 0;
};

struct TMeshObject {
  TMeshObject(std::string ObjectName, std::string Material)
      : Name(std::move(ObjectName)), MaterialName(std::move(Material)) {}

  std::string Name;
  std::string MaterialName;
  std::vector<TVec3> Vertices;
  std::vector<TTexCoordPair> TexCoords;  // one per vertex
  std::vector<std::array<int, 3>> Faces;  // counter-clockwise seen from outside

  int AddVertex(const TVec3& Position, double U = 0, double V = 0);
  void AddTriangle(int A, int B, int C);
  // Adds A, B, C turned so that their normal points along Outward.
  void AddTriangleFacing(int A, int B, int C, const TVec3& Outward);
  // Two triangles A-B-C and A-C-D, turned so that they face Outward.
  void AddQuadFacing(int A, int B, int C, int D, const TVec3& Outward);
  TVec3 FaceNormal(int Face) const;  // not normalised: twice the area
  void Transform(double Scale, const TVec3& Offset);  // P -> P * Scale + Offset
};

// How the scene places a model decides which file axis becomes the world's up: the loader
// turns a file point (x, y, z) into (x, z, -y); the table, the teapots, Jupiter and Saturn
// get a further quarter turn about x, which brings file z back to the world's z.
enum class TModelFrame {
  FileZUp,      // placed with the extra quarter turn: file axes are the world's axes
  FileMinusYUp  // placed as loaded: the world's up is the file's -y
};

struct TModelSpec {
  std::string FileName;
  TModelFrame Frame = TModelFrame::FileZUp;
  std::vector<TMaterialSpec> Materials;
  std::vector<TMeshObject> Objects;

  int TriangleCount() const;
};

// The point in the file's axes for a point in the scene's (z up) axes.
TVec3 ToFileAxes(const TVec3& Scene, TModelFrame Frame);

// ---- Builders -------------------------------------------------------------------------

// A textured sphere. Longitudes are fractions of a turn from 0 to 1 (first 0, last 1), the
// map's u; they start at SeamAzimuth (radians from +x towards +y). Latitudes are in radians
// from -pi/2 to pi/2, the map's v from 0 (south) to 1. The poles are single vertices, so
// their normals come out exact; the map is expected to be plain near the poles.
void AddSphere(TMeshObject& Object, const TVec3& Centre, double Radius,
               const std::vector<double>& Longitudes, const std::vector<double>& Latitudes,
               double SeamAzimuth);
// Columns of equal width, narrowing towards the seam on both sides (six narrow columns in all),
// so that the normals along the seam, each smoothed from one side only, lean by little.
std::vector<double> SeamGradedLongitudes(int RegularColumns);
std::vector<double> EvenLatitudes(int Stacks);

// A flat ring in the plane z = Centre.Z facing +z: u runs from the inner edge (0) to the
// outer (1), v around.
void AddRing(TMeshObject& Object, const TVec3& Centre, double Inner, double Outer, int Segments);

// A solid of revolution about the vertical line through Axis: Profile holds (radius, height)
// pairs, walked with the solid on the left (upwards on an outer wall). A radius of 0 at an
// end is closed by a single vertex. u runs around from SeamAzimuth, v along the profile from
// VStart to VEnd in proportion to arc length.
struct TProfilePoint {
  double Radius = 0, Height = 0;
};
void AddLathe(TMeshObject& Object, const TVec3& Axis, const std::vector<TProfilePoint>& Profile,
              int Columns, double SeamAzimuth, double UScale, double VStart, double VEnd);

// A tube swept along a path in the xz plane; each section is an ellipse with half-axes
// InPlane (in the xz plane, across the path) and Across (along y).
struct TSweepPoint {
  TVec3 Centre;
  double InPlane = 0, Across = 0;
};
void AddTube(TMeshObject& Object, const std::vector<TSweepPoint>& Path, int Sides, double URepeat,
             double VStart, double VEnd);

// An axis-aligned box, four vertices a face, so each face is shaded flat. The map is laid on
// each face in TexelsPerUnit, the grain (u) along the face's longer side. Faces listed in
// Omit (-x, +x, -y, +y, -z, +z as 0..5) are left out. The faces go out upper (+z) first,
// then the sides, then the lower (-z).
void AddBox(TMeshObject& Object, const TVec3& Min, const TVec3& Max, double TexelsPerUnit,
            const std::vector<int>& Omit = {});
