// The model's side of 3DS reading: which chunk ids mean what at each level, and how their
// payloads fill objects and materials. The chunk reader (models/Chunk.h) supplies the bytes
// and the bounds; every level here runs the same sibling loop over it. What is not the
// reading's to do (a warning to show, a texture to load) is handed to the reader, for the
// loading that follows.
#include <cstdint>
#include <vector>

#include "models/ChunkIds.h"
#include "models/ThreeDSReader.h"
#include "models/Unit3DS.h"
#include "platform/ByteCursor.h"

namespace {

// The newest file version this loader knows; newer files load, after a warning.
constexpr uint32_t NewestVersion = 3;

// A colour chunk's first child: three bytes (COLOR_24 and its linear twin) or, in files that
// store colours as floats, three floats. Alpha is always 1. A colour chunk with no child
// leaves the colour as it was.
void ReadColor(TMaterial& Material, TChunk& Chunk, TColorRGBA& Color) {
  uint8_t Buffer[12] = {};
  uint16_t Id;
  if (!Material.ReadSubChunk(Chunk, Buffer, sizeof Buffer, Id)) return;
  const TByteCursor Fields(Buffer, sizeof Buffer);
  if (Id == ChunkId::ColorF || Id == ChunkId::LinColorF) {
    Color = {Fields.F32At(0), Fields.F32At(4), Fields.F32At(8), 1};
  } else {
    ColorFromInt(Color, Fields.U32At(0) & 0xFFFFFF);
  }
}

// A percentage chunk's first child: a 16-bit integer or a float.
bool ReadPercentage(TMaterial& Material, TChunk& Chunk, long double& Percent) {
  uint8_t Buffer[4] = {};
  uint16_t Id;
  if (!Material.ReadSubChunk(Chunk, Buffer, sizeof Buffer, Id)) return false;
  const TByteCursor Fields(Buffer, sizeof Buffer);
  Percent = Id == ChunkId::FloatPercentage ? Fields.F32At(0) : Fields.U16At(0);
  return true;
}

// A 16-bit count at the start of Chunk's payload; a count the chunk cuts short keeps the
// bytes it has (the others read as 0).
int ReadCount(TChunk& Chunk) {
  uint8_t CountBytes[2] = {};
  Chunk.ReadData(CountBytes, 2);
  return TByteCursor(CountBytes, sizeof CountBytes).U16At(0);
}

// Reads a count, makes that many zeroed records and reads the chunk's rest into them; returns
// the count. A list shorter than its count leaves its last records zero (or partly read),
// and they stay: faces may name them, and a zero vertex or texture coordinate is harmless.
// What the chunk holds beyond the count's records is skipped.
template <typename TRecord>
int ReadRecords(TChunk& Chunk, std::vector<TRecord>& Records) {
  const int Count = ReadCount(Chunk);
  Records.assign(static_cast<size_t>(Count), TRecord{});
  Chunk.ReadRest(Records.data(), Count * static_cast<int>(sizeof(TRecord)));
  return Count;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The main chunk and the 3D-editor chunk share one table.

void T3DSReader::ProcessChildren(TChunk& Parent) {
  Parent.ReadChildren([this](TChunk& Child) {
    switch (Child.ID) {
      case ChunkId::Version: {
        uint8_t Buffer[4] = {};
        Child.ReadRest(Buffer, sizeof Buffer);
        if (TByteCursor(Buffer, sizeof Buffer).U32At(0) > NewestVersion) WarnOfVersion();
        break;
      }
      case ChunkId::EditorData:
        // The mesh version that usually opens this chunk is not used; it is passed over as an
        // unknown chunk, so a file that starts with a material or an object keeps it.
        ProcessChildren(Child);
        break;
      case ChunkId::MaterialEntry:
        AddMaterial().ReadChunk(Child, *this);
        break;
      case ChunkId::NamedObject: {
        T3DObject& Object = AddObject();
        Child.ReadString(Object.Name);
        Object.ReadChunk(Child, *this);
        break;
      }
      default:  // the keyframer and everything else
        Child.Skip();
        break;
    }
  });
}

// ---------------------------------------------------------------------------------------
// Materials

void TMaterial::ReadChunk(TChunk& Chunk, T3DSReader& Reader) {
  Chunk.ReadChildren([this, &Reader](TChunk& Child) {
    switch (Child.ID) {
      case ChunkId::MaterialName:
        Child.ReadWholeText(Name);
        break;
      case ChunkId::Ambient:
        ReadColor(*this, Child, Ambient.Color);
        break;
      case ChunkId::Diffuse:
        ReadColor(*this, Child, Diffuse.Color);
        break;
      case ChunkId::Specular:
        ReadColor(*this, Child, Specular.Color);
        break;
      case ChunkId::Shininess: {
        long double Percent;
        if (ReadPercentage(*this, Child, Percent)) {
          Shininess = static_cast<float>(128.0L - Percent * 1.28L);
        }
        break;
      }
      case ChunkId::TextureMap:
        ReadChunk(Child, Reader);
        break;
      case ChunkId::MapName:
        Child.ReadWholeText(TextureFileName);
        Reader.RequestTexture(*this, TextureFileName);
        break;
      default:
        Child.Skip();
        break;
    }
  });
}

bool TMaterial::ReadSubChunk(TChunk& Chunk, void* Buffer, int Capacity, uint16_t& ValueId) {
  return Chunk.ReadWrappedValue(Buffer, Capacity, ValueId);
}

// ---------------------------------------------------------------------------------------
// Objects

void T3DObject::ReadChunk(TChunk& Chunk, T3DSReader& Reader) {
  Chunk.ReadChildren([this, &Reader](TChunk& Child) {
    switch (Child.ID) {
      case ChunkId::TriangleMesh:
        ReadChunk(Child, Reader);
        break;
      case ChunkId::PointArray:
        ReadVertices(Child);
        break;
      case ChunkId::FaceArray:
        ReadFaces(Child);
        break;
      case ChunkId::MaterialGroup:
        ReadMaterialGroup(Child, Reader);
        break;
      case ChunkId::TexVerts:
        ReadTexCoords(Child);
        break;
      default:
        Child.Skip();
        break;
    }
  });
}

void T3DObject::ReadVertices(TChunk& Chunk) {
  VertexCount = ReadRecords(Chunk, Vertices);
  // The file's z axis (up in the modelling programs) becomes y.
  for (TVector3& V : Vertices) V = {V.X, V.Z, -V.Y};
}

void T3DObject::ReadFaces(TChunk& Chunk) {
  const int Count = ReadCount(Chunk);
  Faces.resize(static_cast<size_t>(Count));
  int Read = 0;
  for (; Read < Count; ++Read) {
    // a, b, c and a flags word that is not used
    uint8_t Bytes[8];
    if (Chunk.ReadData(Bytes, 8) < 8) break;
    const TByteCursor Fields(Bytes, sizeof Bytes);
    Faces[Read] = {Fields.U16At(0), Fields.U16At(2), Fields.U16At(4)};
  }
  Faces.resize(static_cast<size_t>(Read));
  FaceCount = Read;
}

void T3DObject::ReadMaterialGroup(TChunk& Chunk, T3DSReader& Reader) {
  std::string MaterialName;
  Chunk.ReadString(MaterialName);
  Material.Name = MaterialName;
  for (int I = 0; I < Reader.MaterialCount(); ++I) {
    const TMaterial& Candidate = *Reader.Materials[static_cast<size_t>(I)];
    if (Candidate.Name == MaterialName) {
      Material.CopyFrom(Candidate);
      Reader.ShareTexture(*this, I);
      break;
    }
  }
  Chunk.Skip();  // the group's face list: the whole object is drawn with one material
}

void T3DObject::ReadTexCoords(TChunk& Chunk) { TexCoordCount = ReadRecords(Chunk, TexCoords); }
