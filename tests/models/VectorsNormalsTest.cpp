// The vector and colour helpers, and the per-vertex normals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "models/Unit3DS.h"
#include "models/Vectors.h"

namespace {

bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof A) == 0; }

bool SameBits(const TVector3& A, const TVector3& B) {
  return SameBits(A.X, B.X) && SameBits(A.Y, B.Y) && SameBits(A.Z, B.Z);
}

void ExpectVector(const TVector3& V, float X, float Y, float Z) {
  EXPECT_FLOAT_EQ(V.X, X);
  EXPECT_FLOAT_EQ(V.Y, Y);
  EXPECT_FLOAT_EQ(V.Z, Z);
}

TEST(Vectors, NormalizeDividesByTheLengthOrLeavesAZeroVector) {
  TVector3 V{3, 0, 4};
  EXPECT_EQ(VectorNormalize(V), 5.0f);
  ExpectVector(V, 0.6f, 0, 0.8f);
  TVector3 Zero{};
  EXPECT_EQ(VectorNormalize(Zero), 0.0f);
  EXPECT_TRUE(SameBits(Zero, TVector3{}));
}

TEST(Vectors, LengthIsSummedBeyondSinglePrecision) {
  // Each square overflows a float; summed in double the length is finite.
  EXPECT_FLOAT_EQ(VectorLength({3e20f, 4e20f, 0}), 5e20f);
  EXPECT_FLOAT_EQ(VectorLength({3e-25f, 0, 4e-25f}), 5e-25f);
}

TEST(Vectors, ArithmeticComponentByComponent) {
  TVector3 C;
  VectorAdd({1, 2, 3}, {10, 20, 30}, C);
  ExpectVector(C, 11, 22, 33);
  VectorSubtract({1, 2, 3}, {10, 20, 30}, C);
  ExpectVector(C, -9, -18, -27);
  VectorDivide({1, -2, 3}, C, -2);
  ExpectVector(C, -0.5f, 1, -1.5f);
  VectorCross({1, 0, 0}, {0, 1, 0}, C);
  ExpectVector(C, 0, 0, 1);
  VectorCross({2, 3, 4}, {5, 6, 7}, C);
  ExpectVector(C, -3, 6, -3);
  VectorZero(C);
  ExpectVector(C, 0, 0, 0);
}

TEST(Vectors, ColorFromIntTakesTheLowThreeBytesAndAlphaOne) {
  struct TCase {
    uint32_t Packed;
    TColorRGBA Expected;
  };
  const TCase Cases[] = {
      {0x4D0080FF, {1.0f, 0.5019608f, 0.0f, 1.0f}},  // bytes 255, 128, 0, 77
      {0x00000000, {0, 0, 0, 1}},
      {0xFFFFFFFF, {1, 1, 1, 1}},
      {0x00FF0000, {0, 0, 1, 1}},
  };
  for (const TCase& Case : Cases) {
    TColorRGBA C;
    ColorFromInt(C, Case.Packed);
    EXPECT_FLOAT_EQ(C.R, Case.Expected.R) << std::hex << Case.Packed;
    EXPECT_FLOAT_EQ(C.G, Case.Expected.G) << std::hex << Case.Packed;
    EXPECT_FLOAT_EQ(C.B, Case.Expected.B) << std::hex << Case.Packed;
    EXPECT_EQ(C.A, 1.0f);
  }
  TColorRGBA White;
  ColorFromInt(White, 0xFF);
  EXPECT_EQ(White.R, 1.0f);  // exactly, not nearly
}

// The normals as a search of every face for every vertex: the definition that the one-pass
// computation must reproduce to the bit.
std::vector<TVector3> ExhaustiveNormals(const T3DObject& Object) {
  std::vector<TVector3> FaceNormals(Object.Faces.size());
  for (size_t I = 0; I < Object.Faces.size(); ++I) {
    const TFace& F = Object.Faces[I];
    TVector3 E1, E2;
    VectorSubtract(Object.Vertices[F.A], Object.Vertices[F.C], E1);
    VectorSubtract(Object.Vertices[F.C], Object.Vertices[F.B], E2);
    VectorCross(E1, E2, FaceNormals[I]);
  }
  std::vector<TVector3> Normals(Object.Vertices.size());
  for (int32_t V = 0; V < Object.VertexCount; ++V) {
    TVector3 Sum{};
    int Shared = 0;
    for (size_t J = 0; J < Object.Faces.size(); ++J) {
      const TFace& F = Object.Faces[J];
      if (V == F.A || V == F.B || V == F.C) {
        TVector3 Next;
        VectorAdd(Sum, FaceNormals[J], Next);
        Sum = Next;
        ++Shared;
      }
    }
    if (Shared == 0) continue;  // unused: (0, 0, 0)
    VectorDivide(Sum, Normals[V], -static_cast<float>(Shared));
    VectorNormalize(Normals[V]);
  }
  return Normals;
}

void SetMesh(T3DObject& Object, std::vector<TVector3> Vertices, std::vector<TFace> Faces) {
  Object.VertexCount = static_cast<int32_t>(Vertices.size());
  Object.FaceCount = static_cast<int32_t>(Faces.size());
  Object.Vertices = std::move(Vertices);
  Object.Faces = std::move(Faces);
}

TEST(Normals, OneTrianglePointsOutOfItsCounterClockwiseSide) {
  T3DObject Object;
  SetMesh(Object, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  Object.CalculateNormals();
  ASSERT_EQ(Object.Normals.size(), 3u);
  for (const TVector3& N : Object.Normals) ExpectVector(N, 0, 0, 1);
}

TEST(Normals, LargerTrianglesWeighMore) {
  // Two triangles share the edge 0-1: one in the z = 0 plane facing +z (area 1), one twice
  // as large in the y = 0 plane facing +y (area 2).
  T3DObject Object;
  SetMesh(Object, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 2}}, {{0, 1, 2}, {0, 3, 1}});
  Object.CalculateNormals();
  const float L = std::sqrt(1.0f + 4.0f);
  ExpectVector(Object.Normals[0], 0, 2 / L, 1 / L);
  ExpectVector(Object.Normals[1], 0, 2 / L, 1 / L);
  ExpectVector(Object.Normals[2], 0, 0, 1);
  ExpectVector(Object.Normals[3], 0, 1, 0);
}

TEST(Normals, DegenerateAndRepeatedIndicesCountOnceAndAddNothing) {
  T3DObject Object;
  // Face 1 names vertex 0 twice; face 2 has three points on a line.
  SetMesh(Object, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}},
          {{0, 1, 2}, {0, 0, 1}, {1, 3, 4}});
  Object.CalculateNormals();
  ExpectVector(Object.Normals[0], 0, 0, 1);
  ExpectVector(Object.Normals[1], 0, 0, 1);
  // Vertices 3 and 4 have only the degenerate face: a zero normal, left unnormalised.
  for (int V : {3, 4}) {
    EXPECT_EQ(Object.Normals[V].X, 0.0f);
    EXPECT_EQ(Object.Normals[V].Y, 0.0f);
    EXPECT_EQ(Object.Normals[V].Z, 0.0f);
  }
}

TEST(Normals, AVertexNoFaceUsesGetsZeroNotNaN) {
  T3DObject Object;
  SetMesh(Object, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
  Object.CalculateNormals();
  EXPECT_TRUE(SameBits(Object.Normals[3], TVector3{}));
  T3DObject NoFaces;
  SetMesh(NoFaces, {{1, 2, 3}}, {});
  NoFaces.CalculateNormals();
  EXPECT_TRUE(SameBits(NoFaces.Normals[0], TVector3{}));
}

// A random mesh: coordinates of mixed magnitudes (so that the order of additions shows in
// the last bits), faces that repeat an index, faces on a line, unused vertices.
void RandomMesh(std::mt19937& Random, T3DObject& Object) {
  std::uniform_int_distribution<int> VertexCountDist(1, 60);
  const int VertexCount = VertexCountDist(Random);
  std::uniform_real_distribution<float> Unit(-1, 1);
  std::uniform_int_distribution<int> Exponent(-6, 6);
  std::vector<TVector3> Vertices(VertexCount);
  for (TVector3& V : Vertices) {
    const float Scale = std::ldexp(1.0f, Exponent(Random));
    V = {Unit(Random) * Scale, Unit(Random) * Scale, Unit(Random) * Scale};
  }
  // Some vertices lie on a line through vertex 0, for faces of zero area.
  for (int I = 1; I < VertexCount; I += 7) {
    Vertices[I] = {Vertices[0].X * 3, Vertices[0].Y * 3, Vertices[0].Z * 3};
  }
  // Only part of the vertex range is used, so that some vertices stay unused.
  const int Used = std::max(1, VertexCount - VertexCount / 5);
  std::uniform_int_distribution<int> Index(0, Used - 1);
  std::uniform_int_distribution<int> FaceCountDist(0, 200);
  std::uniform_int_distribution<int> Kind(0, 9);
  std::vector<TFace> Faces(FaceCountDist(Random));
  for (TFace& F : Faces) {
    F = {Index(Random), Index(Random), Index(Random)};
    switch (Kind(Random)) {
      case 0: F.B = F.A; break;
      case 1: F.C = F.B; break;
      case 2: F.B = F.C = F.A; break;
      default: break;
    }
  }
  SetMesh(Object, std::move(Vertices), std::move(Faces));
}

TEST(Normals, OnePassMatchesTheExhaustiveSearchBitForBit) {
  std::mt19937 Random(20240611);
  int OrderSensitive = 0;
  for (int Mesh = 0; Mesh < 300; ++Mesh) {
    T3DObject Object;
    RandomMesh(Random, Object);
    Object.CalculateNormals();
    const std::vector<TVector3> Expected = ExhaustiveNormals(Object);
    ASSERT_EQ(Object.Normals.size(), Expected.size());
    for (size_t V = 0; V < Expected.size(); ++V) {
      ASSERT_TRUE(SameBits(Object.Normals[V], Expected[V]))
          << "mesh " << Mesh << " vertex " << V << ": " << Object.Normals[V].X << ","
          << Object.Normals[V].Y << "," << Object.Normals[V].Z << " vs " << Expected[V].X << ","
          << Expected[V].Y << "," << Expected[V].Z;
    }
    // The comparison has teeth: summing the same faces in reverse order changes some bits.
    T3DObject Reversed;
    SetMesh(Reversed, Object.Vertices, {Object.Faces.rbegin(), Object.Faces.rend()});
    const std::vector<TVector3> ReversedNormals = ExhaustiveNormals(Reversed);
    for (size_t V = 0; V < Expected.size(); ++V) {
      if (!SameBits(ReversedNormals[V], Expected[V])) ++OrderSensitive;
    }
  }
  EXPECT_GT(OrderSensitive, 0);
}

}  // namespace
