// Small 3DS files for the model tests, built with the project's writer, and checks that a
// loaded model is safe to draw.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/writers/ThreeDSWriter.h"
#include "models/ThreeDSReader.h"
#include "models/Unit3DS.h"
#include "tests/support/TestSupport.h"

// The main chunk holding a version chunk and the editor data (its mesh version first, then
// Children).
inline std::vector<uint8_t> FileOf(const std::vector<T3DSChunk>& Children, uint32_t Version = 3) {
  T3DSChunk Editor(ChunkId::EditorData);
  Editor.Add(VersionChunk(3, ChunkId::MeshVersion));
  for (const auto& Child : Children) Editor.Add(Child);
  T3DSChunk Main(ChunkId::Main);
  Main.Add(VersionChunk(Version)).Add(Editor);
  return Main.Bytes();
}

// NAMED_OBJECT Name holding N_TRI_OBJECT with the given children.
inline T3DSChunk ObjectOf(const std::string& Name, const std::vector<T3DSChunk>& MeshChildren) {
  T3DSChunk Mesh(ChunkId::TriangleMesh);
  for (const auto& Child : MeshChildren) Mesh.Add(Child);
  T3DSChunk Object(ChunkId::NamedObject);
  Object.Text(Name).Add(Mesh);
  return Object;
}

// One triangle (0, 1, 2) on the points (0,0,0), (1,0,0), (0,1,0), optionally with a
// material group naming Material.
inline T3DSChunk TriangleObject(const std::string& Name, const std::string& Material = "") {
  T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}});
  if (!Material.empty()) Faces.Add(MaterialGroupChunk(Material, {0}));
  return ObjectOf(Name, {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces});
}

// MAT_ENTRY named Name with a COLOR_24 diffuse colour and, when Extra is given, more chunks.
inline T3DSChunk MaterialOf(const std::string& Name, std::array<uint8_t, 3> Diffuse,
                            const std::vector<T3DSChunk>& Extra = {}) {
  T3DSChunk Material(ChunkId::MaterialEntry);
  Material.Add(TextChunk(ChunkId::MaterialName, Name));
  Material.Add(WrappedChunk(ChunkId::Diffuse, Color24Chunk(Diffuse[0], Diffuse[1], Diffuse[2])));
  for (const auto& Chunk : Extra) Material.Add(Chunk);
  return Material;
}

// Loads Bytes as the model loads a file's bytes: the reader's bytes entry, then the loading
// that follows it (textures from the working directory, warnings to the message box).
inline bool LoadBytes(T3DModel& Model, const std::vector<uint8_t>& Bytes) {
  return Model.LoadFrom(Read3DS(Bytes.data(), Bytes.size()));
}

// Everything Draw and the normals rely on: arrays as long as their counts, every face index
// inside the vertex array, one normal per vertex.
inline void ExpectDrawable(const T3DModel& Model) {
  for (const auto& Object : Model.Objects) {
    ASSERT_EQ(Object->Vertices.size(), size_t(Object->VertexCount)) << Object->Name;
    ASSERT_EQ(Object->Normals.size(), size_t(Object->VertexCount)) << Object->Name;
    ASSERT_EQ(Object->TexCoords.size(), size_t(Object->TexCoordCount)) << Object->Name;
    ASSERT_EQ(Object->Faces.size(), size_t(Object->FaceCount)) << Object->Name;
    for (const TFace& F : Object->Faces) {
      for (int32_t K : {F.A, F.B, F.C}) {
        ASSERT_GE(K, 0);
        ASSERT_LT(K, Object->VertexCount);
      }
    }
  }
}
