// A 3DS writer: a chunk-tree builder, and a whole-file writer for meshes with materials.
//
// Chunks are built bottom-up: a `T3DSChunk` collects its own data and then its children (a
// child is serialised when it is added), and `Bytes` gives the chunk with its length filled
// in. Tests build well-formed and deliberately broken files with it (`SetLength` writes any
// length into the header); the asset generator writes the scene's models with `Write3DSFile`.
// All numbers are little-endian, as the format stores them. Ids: models/ChunkIds.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/ChunkIds.h"

class T3DSChunk {
 public:
  explicit T3DSChunk(uint16_t Id) : Id_(Id) {}

  T3DSChunk& U8(uint8_t Value);
  T3DSChunk& U16(uint16_t Value);
  T3DSChunk& U32(uint32_t Value);
  T3DSChunk& Float(float Value);
  // The text's bytes and a terminating zero.
  T3DSChunk& Text(const std::string& Value);
  T3DSChunk& Raw(const std::vector<uint8_t>& Bytes);
  // Appends the child, serialised as it stands now.
  T3DSChunk& Add(const T3DSChunk& Child);
  // Writes Length into the header instead of the true size.
  T3DSChunk& SetLength(uint32_t Length);

  uint16_t Id() const { return Id_; }
  // The header (id, length) followed by the data and children in the order they were added.
  std::vector<uint8_t> Bytes() const;

 private:
  uint16_t Id_;
  std::vector<uint8_t> Payload_;
  std::optional<uint32_t> Length_;
};

// Single chunks in their usual form.
T3DSChunk Color24Chunk(uint8_t Red, uint8_t Green, uint8_t Blue, uint16_t Id = ChunkId::Color24);
T3DSChunk ColorFChunk(float Red, float Green, float Blue, uint16_t Id = ChunkId::ColorF);
T3DSChunk IntPercentageChunk(uint16_t Percent);
T3DSChunk FloatPercentageChunk(float Percent);
// A chunk that wraps one value: MAT_DIFFUSE holding a COLOR_24, MAT_SHININESS a percentage.
T3DSChunk WrappedChunk(uint16_t Id, const T3DSChunk& Value);
T3DSChunk VersionChunk(uint32_t Version, uint16_t Id = ChunkId::Version);
T3DSChunk TextChunk(uint16_t Id, const std::string& Text);
// Positions in the file's axes (the loader turns (x, y, z) into (x, z, -y)).
T3DSChunk PointArrayChunk(const std::vector<std::array<float, 3>>& Points);
// Face records (a, b, c, Flags); the face list's children are added after these.
T3DSChunk FaceArrayChunk(const std::vector<std::array<uint16_t, 3>>& Faces, uint16_t Flags = 7);
T3DSChunk TexVertsChunk(const std::vector<std::array<float, 2>>& TexCoords);
T3DSChunk MaterialGroupChunk(const std::string& Material, const std::vector<uint16_t>& Faces);

struct T3DSMaterialData {
  std::string Name;
  std::array<uint8_t, 3> Ambient{};
  std::array<uint8_t, 3> Diffuse{};
  std::array<uint8_t, 3> Specular{};
  uint16_t ShininessPercent = 0;  // the loader's shininess is 128 - percent x 1.28
  std::string TextureFile;        // empty: no texture map
};

struct T3DSMeshData {
  std::string Name;
  std::vector<std::array<float, 3>> Vertices;  // file axes
  std::vector<std::array<uint16_t, 3>> Faces;
  std::vector<std::array<float, 2>> TexCoords;  // none, or one per vertex
  std::string Material;                         // empty: no material group
};

struct T3DSFileData {
  uint32_t Version = 3;
  std::vector<T3DSMaterialData> Materials;
  std::vector<T3DSMeshData> Meshes;
};

T3DSChunk MaterialChunk(const T3DSMaterialData& Material);
// NAMED_OBJECT holding one N_TRI_OBJECT: points, texture coordinates, faces and the
// material group (covering every face) inside the face list.
T3DSChunk MeshChunk(const T3DSMeshData& Mesh);
// The main chunk: version, then the editor data (mesh version 3, the materials, the meshes).
std::vector<uint8_t> Build3DSFile(const T3DSFileData& File);
// Throws std::runtime_error when the file cannot be written, std::invalid_argument when a
// count does not fit the format's 16 bits.
void Write3DSFile(const std::string& Path, const T3DSFileData& File);
