// 3DS models as plain data: loading a file into objects and materials, with their decoded
// pictures, and smooth per-vertex normals. Nothing here touches GL: making textures of the
// pictures and drawing the meshes is the drawing backend's (render/gl1/ModelDraw.h).
//
// A `T3DModel` holds the meshes of one 3DS file in file order. Each `T3DObject` owns its
// vertices, normals, texture coordinates and triangles and its own copy of the one material
// its mesh names. The file's materials live only while the file is read; the objects keep
// copies, and the decoded picture of a material is shared by every object that copied it.
//
// Loading reads the file once into memory and hands its bytes to the 3DS reader
// (models/ThreeDSReader.h), which walks the chunk tree front to back with the chunk reader
// (models/Chunk.h) and touches no GL, file or message box; what each chunk id means, level by
// level, is in models/ModelChunks.cpp. The model then loads the pictures the materials name
// and shows the reader's warnings, in file order. Vertices turn from the file's axes
// (x, y, z) into (x, z, -y).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/Chunk.h"
#include "models/Vectors.h"
#include "image/Textures.h"
#include "image/DecodedImage.h"

class T3DSReader;
struct T3DSContents;

// One colour of a material; which one (ambient, diffuse, specular, emission) is the
// material's field that holds it.
class TMaterialProperties {
 public:
  TColorRGBA Color;  // (0, 0, 0, 0) until a colour is read; a read colour has alpha 1
};

class TMaterial {
 public:
  TMaterial();  // the default material: no name, no texture, black, shininess 0

  // The material's children: names, colours, shininess, texture map (recursively). A map's
  // name is kept and handed to Reader: its texture is loaded after the reading.
  void ReadChunk(TChunk& Chunk, T3DSReader& Reader);
  // Reads the value wrapped in Chunk's first child into Buffer (at most Capacity bytes; the
  // caller zero-fills it) and gives that child's id; false when Chunk holds no child.
  bool ReadSubChunk(TChunk& Chunk, void* Buffer, int Capacity, uint16_t& ValueId);
  // Copies everything but the emission; the picture is shared, not duplicated.
  void CopyFrom(const TMaterial& Source);

  std::string Name;
  std::string TextureFileName;  // exactly as stored in the file
  bool HasTexture = false;      // whether the picture of TextureFileName loaded
  // The decoded picture of TextureFileName; null when it has none.
  std::shared_ptr<const TDecodedImage> Picture;
  TMaterialProperties Ambient;
  TMaterialProperties Emission;  // never read: always (0, 0, 0, 0)
  TMaterialProperties Specular;
  TMaterialProperties Diffuse;
  float Shininess = 0;  // 128 - percentage x 1.28, unclamped (GL's specular exponent)
};

class T3DObject {
 public:
  T3DObject() = default;
  T3DObject(const T3DObject&) = delete;
  T3DObject& operator=(const T3DObject&) = delete;

  // The object's children (after its name), and those of its triangle mesh. Reader holds the
  // file's materials, the ones a material group names.
  void ReadChunk(TChunk& Chunk, T3DSReader& Reader);
  void ReadVertices(TChunk& Chunk);
  // Reads the face records and stops there: the face list's own children (material groups,
  // smoothing groups) are then met by ReadChunk as siblings.
  void ReadFaces(TChunk& Chunk);
  void ReadMaterialGroup(TChunk& Chunk, T3DSReader& Reader);
  void ReadTexCoords(TChunk& Chunk);
  // Drops every face that names a vertex the object does not have.
  void DropInvalidFaces();
  // One unit normal per vertex: the normalised sum of the face normals of the faces that
  // use it, each weighted by its triangle's area; (0, 0, 0) for a vertex no face uses.
  void CalculateNormals();

  std::string Name;
  TMaterial Material;
  int32_t VertexCount = 0;
  int32_t TexCoordCount = 0;
  int32_t FaceCount = 0;
  int32_t ObjectId = 0;  // 1-based position in the model
  std::vector<TVector3> Vertices;
  std::vector<TVector3> Normals;
  std::vector<TTexCoord> TexCoords;  // indexed by vertex index
  std::vector<TFace> Faces;
};

// How the last load ended.
enum class TLoadOutcome {
  None,          // nothing loaded yet, or cleared
  Loaded,        // the whole file was read
  StoppedEarly,  // the chunk structure broke (cut off, a bad length), or a texture's error
                 // ended the load; what came before stays
  CannotOpen,    // false: the file could not be read (missing, not a regular file, too large)
  NotA3DSFile,   // false: the file does not begin with a main chunk
};

// Loads the picture a material's map names; null when it does not load. The model's own
// loader is LoadMaterialPicture (image/Textures.h), which reports its failures itself.
using TTextureLoader = std::function<std::shared_ptr<const TDecodedImage>(const std::string& FileName)>;

class T3DModel {
 public:
  T3DModel();
  ~T3DModel();
  T3DModel(const T3DModel&) = delete;
  T3DModel& operator=(const T3DModel&) = delete;

  // Replaces the model's content with the file's. True when the file was read and begins
  // with a main chunk header, also when the structure breaks further on (loading then keeps
  // what it read before the break; see LoadOutcome). False, with the model empty, for a file
  // that cannot be read: missing, not a regular file, or larger than MaxModelFileBytes
  // (platform/FileBytes.h). An error passed on by the texture loader ends loading at once and
  // goes on to the caller; the objects read before the texture's map stay, drawable.
  bool LoadFromFile(const std::string& FileName, const TTextureLoader& LoadImage = LoadMaterialPicture);
  // The loading that follows the reading: replaces the model's content with Contents'. In
  // file order, each newer-version warning is shown ("Unsupported file version.", caption
  // "Warning") and each texture map loaded with LoadImage (once per map, used or not); then
  // every object gets the picture of the material it copied. False (the model empty) when
  // Contents is not a 3DS file; true otherwise, as LoadFromFile.
  bool LoadFrom(T3DSContents Contents, const TTextureLoader& LoadImage = LoadMaterialPicture);
  // Frees every object (and its share of the pictures). The textures a backend made of the
  // pictures are the backend's to release first.
  void Clear();

  int ObjectCount() const { return static_cast<int>(Objects.size()); }
  void CalculateNormals();

  TLoadOutcome LoadOutcome() const { return Outcome_; }

  std::vector<std::unique_ptr<T3DObject>> Objects;

 private:
  TLoadOutcome Outcome_ = TLoadOutcome::None;
};
