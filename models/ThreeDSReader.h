// The 3DS reader: a model file's bytes in; its objects, and what loading must do after the
// reading, out. No GL, no files, no message boxes: the walk only records the texture maps
// its materials name and the newer-version warnings it meets, in file order, and the loader
// on top (T3DModel::LoadFrom, models/Unit3DS.h) loads those textures and shows those
// warnings afterwards, in that order.
//
// What each chunk id means, level by level, is in models/ModelChunks.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/Chunk.h"
#include "models/Unit3DS.h"

// Something the file asks of the loading that follows the reading.
struct T3DSRequest {
  enum class TKind {
    VersionWarning,  // a version chunk newer than the reader knows: "Unsupported file version."
    TextureMap,      // a material's texture map: load TextureFileName for Material
  };
  TKind Kind = TKind::VersionWarning;
  std::string TextureFileName;  // exactly as stored in the file
  int Material = -1;            // the file's material (in file order, from 0) the map belongs to
  // How many objects had been read when the request was met: the objects that stay when
  // loading its texture raises an error, as loading then ends there.
  size_t ObjectsBefore = 0;
};

// What one 3DS file holds.
struct T3DSContents {
  // Loaded or StoppedEarly (the chunk structure broke; what came before it is kept), or
  // NotA3DSFile (the bytes do not begin with a main chunk: nothing else is read).
  TLoadOutcome Outcome = TLoadOutcome::NotA3DSFile;
  // In file order, drawable: every face inside its object's vertices, one normal per vertex.
  // Each has its own copy of the material its last found material group named, with no
  // texture loaded yet.
  std::vector<std::unique_ptr<T3DObject>> Objects;
  // For each object, the material (index as in T3DSRequest::Material) whose texture its copy
  // shares; -1 when no material group of the object found a material.
  std::vector<int> TextureSources;
  int MaterialCount = 0;
  std::vector<T3DSRequest> Requests;  // in file order
};

T3DSContents Read3DS(const uint8_t* Data, size_t Size);

// The walk's state over one file, alive for one Read3DS. The chunk handlers of the model
// classes (models/ModelChunks.cpp) reach the file's materials and add what they find here.
class T3DSReader {
 public:
  T3DSReader(const uint8_t* Data, size_t Size);
  T3DSContents Read();

  TMaterial& AddMaterial();
  T3DObject& AddObject();
  int MaterialCount() const { return static_cast<int>(Materials.size()); }
  int ObjectCount() const { return static_cast<int>(Contents_.Objects.size()); }
  // The sibling loop of the main chunk and the 3D-editor chunk (one table serves both).
  void ProcessChildren(TChunk& Parent);
  // A version chunk newer than the reader knows.
  void WarnOfVersion();
  // Material's texture map names TextureFileName.
  void RequestTexture(const TMaterial& Material, const std::string& TextureFileName);
  // Object's material group found the material Materials[Material], whose texture Object's
  // copy now shares.
  void ShareTexture(const T3DObject& Object, int Material);

  // The file's materials in file order: only what material groups search; objects copy them.
  std::vector<std::unique_ptr<TMaterial>> Materials;
  TChunkStream FileHandle;
  TChunk RootChunk{FileHandle};

 private:
  int IndexOf(const TMaterial& Material) const;

  T3DSContents Contents_;
};
