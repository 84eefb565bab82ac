/*
 * Serialises meshes and materials into the nested chunks of a 3DS file. Small builders produce
 * leaf chunks, larger ones combine them into material and object chunks, and the file builder puts
 * those under the main chunk. Adding a child copies its bytes at that moment, so each chunk has to
 * be finished before it goes into its parent. The file is opened only once the whole tree has been
 * built.
 */
#include "assets/writers/ThreeDSWriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "assets/writers/LittleEndian.h"

namespace {

// Refuses counts the format's 16-bit fields cannot hold, where a plain cast would wrap 65536 to 0.
// What names the items in the error message.
uint16_t Count16(size_t Count, const char* What) {
  if (Count > 0xFFFF) throw std::invalid_argument(std::string("3DS: too many ") + What);
  return static_cast<uint16_t>(Count);
}

}  // namespace

T3DSChunk& T3DSChunk::U8(uint8_t Value) {
  Payload_.push_back(Value);
  return *this;
}

T3DSChunk& T3DSChunk::U16(uint16_t Value) {
  AppendLittle16(Payload_, Value);
  return *this;
}

T3DSChunk& T3DSChunk::U32(uint32_t Value) {
  AppendLittle32(Payload_, Value);
  return *this;
}

// Stores the float's bit pattern, not a converted number; memcpy reads it without breaking the
// aliasing rules.
T3DSChunk& T3DSChunk::Float(float Value) {
  uint32_t Bits;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return U32(Bits);
}

T3DSChunk& T3DSChunk::Text(const std::string& Value) {
  Payload_.insert(Payload_.end(), Value.begin(), Value.end());
  Payload_.push_back(0);
  return *this;
}

T3DSChunk& T3DSChunk::Raw(const std::vector<uint8_t>& Bytes) {
  Payload_.insert(Payload_.end(), Bytes.begin(), Bytes.end());
  return *this;
}

// Later changes to Child do not reach this chunk.
T3DSChunk& T3DSChunk::Add(const T3DSChunk& Child) { return Raw(Child.Bytes()); }

// Changes only this chunk's header. A parent still counts the bytes really present, so its own
// length stays true.
T3DSChunk& T3DSChunk::SetLength(uint32_t Length) {
  Length_ = Length;
  return *this;
}

std::vector<uint8_t> T3DSChunk::Bytes() const {
  // The length covers the 6-byte header as well as all children. A Color24Chunk has 3 data bytes
  // and so length 9; wrapped in another chunk it gives 15.
  const uint32_t Length = Length_ ? *Length_ : static_cast<uint32_t>(Payload_.size() + 6);
  std::vector<uint8_t> Out;
  Out.reserve(Payload_.size() + 6);
  AppendLittle16(Out, Id_);
  AppendLittle32(Out, Length);
  Out.insert(Out.end(), Payload_.begin(), Payload_.end());
  return Out;
}

T3DSChunk Color24Chunk(uint8_t Red, uint8_t Green, uint8_t Blue, uint16_t Id) {
  // The chained calls return an lvalue reference to the temporary, so without std::move the
  // payload would be copied into the result. The builders below do the same.
  return std::move(T3DSChunk(Id).U8(Red).U8(Green).U8(Blue));
}

T3DSChunk ColorFChunk(float Red, float Green, float Blue, uint16_t Id) {
  return std::move(T3DSChunk(Id).Float(Red).Float(Green).Float(Blue));
}

T3DSChunk IntPercentageChunk(uint16_t Percent) {
  return std::move(T3DSChunk(ChunkId::IntPercentage).U16(Percent));
}

T3DSChunk FloatPercentageChunk(float Percent) {
  return std::move(T3DSChunk(ChunkId::FloatPercentage).Float(Percent));
}

T3DSChunk WrappedChunk(uint16_t Id, const T3DSChunk& Value) {
  return std::move(T3DSChunk(Id).Add(Value));
}

T3DSChunk VersionChunk(uint32_t Version, uint16_t Id) { return std::move(T3DSChunk(Id).U32(Version)); }

T3DSChunk TextChunk(uint16_t Id, const std::string& Text) {
  return std::move(T3DSChunk(Id).Text(Text));
}

T3DSChunk PointArrayChunk(const std::vector<std::array<float, 3>>& Points) {
  T3DSChunk Chunk(ChunkId::PointArray);
  Chunk.U16(Count16(Points.size(), "vertices"));
  for (const auto& P : Points) Chunk.Float(P[0]).Float(P[1]).Float(P[2]);
  return Chunk;
}

T3DSChunk FaceArrayChunk(const std::vector<std::array<uint16_t, 3>>& Faces, uint16_t Flags) {
  // The result stays open for more: MeshChunk adds the material group to it, behind the face
  // records.
  T3DSChunk Chunk(ChunkId::FaceArray);
  Chunk.U16(Count16(Faces.size(), "faces"));
  for (const auto& F : Faces) Chunk.U16(F[0]).U16(F[1]).U16(F[2]).U16(Flags);
  return Chunk;
}

T3DSChunk TexVertsChunk(const std::vector<std::array<float, 2>>& TexCoords) {
  T3DSChunk Chunk(ChunkId::TexVerts);
  Chunk.U16(Count16(TexCoords.size(), "texture coordinates"));
  for (const auto& T : TexCoords) Chunk.Float(T[0]).Float(T[1]);
  return Chunk;
}

T3DSChunk MaterialGroupChunk(const std::string& Material, const std::vector<uint16_t>& Faces) {
  T3DSChunk Chunk(ChunkId::MaterialGroup);
  Chunk.Text(Material).U16(Count16(Faces.size(), "faces in a material group"));
  for (uint16_t F : Faces) Chunk.U16(F);
  return Chunk;
}

T3DSChunk MaterialChunk(const T3DSMaterialData& Material) {
  T3DSChunk Chunk(ChunkId::MaterialEntry);
  Chunk.Add(TextChunk(ChunkId::MaterialName, Material.Name));
  // Each colour is a COLOR_24 chunk inside the chunk that says which colour it is.
  const auto Colour = [&](uint16_t Id, const std::array<uint8_t, 3>& C) {
    Chunk.Add(WrappedChunk(Id, Color24Chunk(C[0], C[1], C[2])));
  };
  Colour(ChunkId::Ambient, Material.Ambient);
  Colour(ChunkId::Diffuse, Material.Diffuse);
  Colour(ChunkId::Specular, Material.Specular);
  Chunk.Add(WrappedChunk(ChunkId::Shininess, IntPercentageChunk(Material.ShininessPercent)));
  if (!Material.TextureFile.empty()) {
    T3DSChunk Map(ChunkId::TextureMap);
    Map.Add(IntPercentageChunk(100));  // the map's strength
    Map.Add(TextChunk(ChunkId::MapName, Material.TextureFile));
    Chunk.Add(Map);
  }
  return Chunk;
}

T3DSChunk MeshChunk(const T3DSMeshData& Mesh) {
  T3DSChunk Triangles(ChunkId::TriangleMesh);
  Triangles.Add(PointArrayChunk(Mesh.Vertices));
  if (!Mesh.TexCoords.empty()) Triangles.Add(TexVertsChunk(Mesh.TexCoords));
  // Also checks the face count, and throws above 65535, so the 16-bit indices below cannot wrap.
  T3DSChunk FaceList = FaceArrayChunk(Mesh.Faces);
  if (!Mesh.Material.empty()) {
    // Lists every face, 0 to size - 1, since a mesh here has one material at most.
    std::vector<uint16_t> All(Mesh.Faces.size());
    for (size_t I = 0; I < All.size(); ++I) All[I] = static_cast<uint16_t>(I);
    FaceList.Add(MaterialGroupChunk(Mesh.Material, All));
  }
  // Comes after the material group has been added, because a group added to FaceList later would
  // be missing from Triangles.
  Triangles.Add(FaceList);
  T3DSChunk Object(ChunkId::NamedObject);
  // The name has to come first: a named object's data begins with its text, and the child chunks
  // follow the terminating zero.
  Object.Text(Mesh.Name).Add(Triangles);
  return Object;
}

std::vector<uint8_t> Build3DSFile(const T3DSFileData& File) {
  T3DSChunk Editor(ChunkId::EditorData);
  Editor.Add(VersionChunk(3, ChunkId::MeshVersion));
  // Materials go ahead of the meshes that refer to them by name.
  for (const auto& Material : File.Materials) Editor.Add(MaterialChunk(Material));
  for (const auto& Mesh : File.Meshes) Editor.Add(MeshChunk(Mesh));
  T3DSChunk Main(ChunkId::Main);
  Main.Add(VersionChunk(File.Version)).Add(Editor);
  return Main.Bytes();
}

void Write3DSFile(const std::string& Path, const T3DSFileData& File) {
  // Built before the file is opened, so a count that does not fit throws without truncating an
  // existing file.
  const std::vector<uint8_t> Bytes = Build3DSFile(File);
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Path);
}
