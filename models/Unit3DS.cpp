#include "models/Unit3DS.h"

#include <algorithm>
#include <cstring>

#include "models/ChunkIds.h"
#include "platform/MessageBox.h"
#include "textures/Textures.h"

static_assert(sizeof(TVector3) == 12 && sizeof(TTexCoord) == 8,
              "vertices and texture coordinates are read straight from the file's records");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's little-endian records are copied as they stand");

namespace {

// The newest file version this loader knows; newer files load, after a warning.
constexpr uint32_t NewestVersion = 3;

uint16_t Get16(const uint8_t* Bytes) { return static_cast<uint16_t>(Bytes[0] | Bytes[1] << 8); }

uint32_t Get32(const uint8_t* Bytes) {
  return uint32_t(Get16(Bytes)) | uint32_t(Get16(Bytes + 2)) << 16;
}

float GetFloat(const uint8_t* Bytes) {
  const uint32_t Bits = Get32(Bytes);
  float Value;
  std::memcpy(&Value, &Bits, sizeof Value);
  return Value;
}

// A colour chunk's first child: three bytes (COLOR_24 and its linear twin) or, in files that
// store colours as floats, three floats. Alpha is always 1. A colour chunk with no child
// leaves the colour as it was.
void ReadColor(TMaterial& Material, TChunk& Chunk, TColorRGBA& Color) {
  uint8_t Buffer[12] = {};
  uint16_t Id;
  if (!Material.ReadSubChunk(Chunk, Buffer, sizeof Buffer, Id)) return;
  if (Id == ChunkId::ColorF || Id == ChunkId::LinColorF) {
    Color = {GetFloat(Buffer), GetFloat(Buffer + 4), GetFloat(Buffer + 8), 1};
  } else {
    ColorFromInt(Color, uint32_t(Buffer[0]) | uint32_t(Buffer[1]) << 8 | uint32_t(Buffer[2]) << 16);
  }
}

// A percentage chunk's first child: a 16-bit integer or a float.
bool ReadPercentage(TMaterial& Material, TChunk& Chunk, long double& Percent) {
  uint8_t Buffer[4] = {};
  uint16_t Id;
  if (!Material.ReadSubChunk(Chunk, Buffer, sizeof Buffer, Id)) return false;
  Percent = Id == ChunkId::FloatPercentage ? GetFloat(Buffer) : Get16(Buffer);
  return true;
}

// Reads a count, makes that many zeroed records and reads the chunk's rest into them; returns
// the count. A list shorter than its count leaves its last records zero (or partly read),
// and they stay: faces may name them, and a zero vertex or texture coordinate is harmless.
// What the chunk holds beyond the count's records is skipped.
template <typename TRecord>
int ReadRecords(TChunk& Chunk, std::vector<TRecord>& Records) {
  uint8_t CountBytes[2] = {};
  Chunk.ReadData(CountBytes, 2);
  const int Count = Get16(CountBytes);
  Records.assign(static_cast<size_t>(Count), TRecord{});
  Chunk.ReadRest(Records.data(), Count * static_cast<int>(sizeof(TRecord)));
  return Count;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The main chunk and the 3D-editor chunk share one table.

void TChunk::ProcessChildren(TChunk& Parent) {
  TChunk Child(*Model, &Parent);
  while (Parent.HasMore()) {
    Child.ReadHeader();
    if (FileHandle->Broken) break;
    switch (Child.ID) {
      case ChunkId::Version: {
        uint8_t Buffer[4] = {};
        Child.ReadRest(Buffer, sizeof Buffer);
        if (Get32(Buffer) > NewestVersion) ShowMessageBox("Unsupported file version.", "Warning");
        break;
      }
      case ChunkId::EditorData:
        // The mesh version that usually opens this chunk is not used; it is passed over as an
        // unknown chunk, so a file that starts with a material or an object keeps it.
        Child.ProcessChildren(Child);
        break;
      case ChunkId::MaterialEntry:
        Model->AddMaterial().ReadChunk(Child);
        break;
      case ChunkId::NamedObject: {
        T3DObject& Object = Model->AddObject();
        Child.ReadString(Object.Name);
        Object.ReadChunk(Child);
        break;
      }
      default:  // the keyframer and everything else
        Child.Skip();
        break;
    }
    Parent.AddBytesRead(Child.BytesRead);
  }
}

// ---------------------------------------------------------------------------------------
// Materials

void TMaterialProperties::Apply() const {
  const GLfloat Values[4] = {Color.R, Color.G, Color.B, Color.A};
  GL.glMaterialfv(Face, Param, Values);
}

TMaterial::TMaterial() = default;

void TMaterial::ReadChunk(TChunk& Chunk) {
  TChunk Child(*Chunk.Model, &Chunk);
  while (Chunk.HasMore()) {
    Child.ReadHeader();
    if (Chunk.FileHandle->Broken) break;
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
        ReadChunk(Child);
        break;
      case ChunkId::MapName:
        Child.ReadWholeText(TextureFileName);
        if (Chunk.Model->LoadsTextures) HasTexture = LoadTexture(TextureFileName, TextureId, false);
        break;
      default:
        Child.Skip();
        break;
    }
    Chunk.AddBytesRead(Child.BytesRead);
  }
}

bool TMaterial::ReadSubChunk(TChunk& Chunk, void* Buffer, int Capacity, uint16_t& ValueId) {
  return Chunk.ReadWrappedValue(Buffer, Capacity, ValueId);
}

void TMaterial::CopyFrom(const TMaterial& Source) {
  Name = Source.Name;
  TextureFileName = Source.TextureFileName;
  Ambient.Color = Source.Ambient.Color;
  Diffuse.Color = Source.Diffuse.Color;
  Specular.Color = Source.Specular.Color;
  Shininess = Source.Shininess;
  HasTexture = Source.HasTexture;
  TextureId = Source.TextureId;
}

void TMaterial::Apply() const {
  Ambient.Apply();
  Diffuse.Apply();
  Specular.Apply();
  Emission.Apply();
  GL.glMaterialfv(GL_FRONT, GL_SHININESS, &Shininess);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_S);
  if (HasTexture) {
    GL.glEnable(GL_TEXTURE_2D);
    GL.glBindTexture(GL_TEXTURE_2D, TextureId);
  } else {
    GL.glDisable(GL_TEXTURE_2D);
  }
}

// ---------------------------------------------------------------------------------------
// Objects

T3DObject::~T3DObject() {
  // Objects that copied one material share its texture and each deletes it; GL ignores the
  // second delete of a name. Name 0 would be ignored too, so it is not sent at all.
  if (Material.TextureId != 0) GL.glDeleteTextures(1, &Material.TextureId);
}

void T3DObject::ReadChunk(TChunk& Chunk) {
  TChunk Child(*Chunk.Model, &Chunk);
  while (Chunk.HasMore()) {
    Child.ReadHeader();
    if (Chunk.FileHandle->Broken) break;
    switch (Child.ID) {
      case ChunkId::TriangleMesh:
        ReadChunk(Child);
        break;
      case ChunkId::PointArray:
        ReadVertices(Child);
        break;
      case ChunkId::FaceArray:
        ReadFaces(Child);
        break;
      case ChunkId::MaterialGroup:
        ReadMaterialGroup(Child);
        break;
      case ChunkId::TexVerts:
        ReadTexCoords(Child);
        break;
      default:
        Child.Skip();
        break;
    }
    Chunk.AddBytesRead(Child.BytesRead);
  }
}

void T3DObject::ReadVertices(TChunk& Chunk) {
  VertexCount = ReadRecords(Chunk, Vertices);
  // The file's z axis (up in the modelling programs) becomes y.
  for (TVector3& V : Vertices) V = {V.X, V.Z, -V.Y};
}

void T3DObject::ReadFaces(TChunk& Chunk) {
  uint8_t Bytes[8] = {};
  Chunk.ReadData(Bytes, 2);
  const int Count = Get16(Bytes);
  Faces.resize(static_cast<size_t>(Count));
  int Read = 0;
  for (; Read < Count; ++Read) {
    // a, b, c and a flags word that is not used
    if (Chunk.ReadData(Bytes, 8) < 8) break;
    Faces[Read] = {Get16(Bytes), Get16(Bytes + 2), Get16(Bytes + 4)};
  }
  Faces.resize(static_cast<size_t>(Read));
  FaceCount = Read;
}

void T3DObject::ReadMaterialGroup(TChunk& Chunk) {
  std::string MaterialName;
  Chunk.ReadString(MaterialName);
  Material.Name = MaterialName;
  for (const auto& Candidate : Chunk.Model->Materials) {
    if (Candidate->Name == MaterialName) {
      Material.CopyFrom(*Candidate);
      break;
    }
  }
  Chunk.Skip();  // the group's face list: the whole object is drawn with one material
}

void T3DObject::ReadTexCoords(TChunk& Chunk) { TexCoordCount = ReadRecords(Chunk, TexCoords); }

void T3DObject::DropInvalidFaces() {
  const auto Invalid = [this](const TFace& F) {
    return F.A < 0 || F.B < 0 || F.C < 0 || F.A >= VertexCount || F.B >= VertexCount ||
           F.C >= VertexCount;
  };
  Faces.erase(std::remove_if(Faces.begin(), Faces.end(), Invalid), Faces.end());
  FaceCount = static_cast<int32_t>(Faces.size());
}

void T3DObject::CalculateNormals() {
  // One pass over the faces: each face normal is added to the running sums of its distinct
  // vertices in face order, which is the order in which a search of every face for every
  // vertex would add them, so the sums come out the same to the bit.
  Normals.assign(static_cast<size_t>(VertexCount), TVector3{});
  std::vector<int32_t> Shared(static_cast<size_t>(VertexCount), 0);
  const auto Accumulate = [&](int32_t Index, const TVector3& FaceNormal) {
    TVector3& Sum = Normals[static_cast<size_t>(Index)];
    Sum.X = Sum.X + FaceNormal.X;
    Sum.Y = Sum.Y + FaceNormal.Y;
    Sum.Z = Sum.Z + FaceNormal.Z;
    ++Shared[static_cast<size_t>(Index)];
  };
  for (const TFace& F : Faces) {
    if (std::min({F.A, F.B, F.C}) < 0 || std::max({F.A, F.B, F.C}) >= VertexCount) continue;
    // (P0 - P2) x (P2 - P1): as long as twice the triangle's area, so larger triangles weigh
    // more; it points away from the side the corners run counter-clockwise on.
    TVector3 E1, E2, FaceNormal;
    VectorSubtract(Vertices[F.A], Vertices[F.C], E1);
    VectorSubtract(Vertices[F.C], Vertices[F.B], E2);
    VectorCross(E1, E2, FaceNormal);
    // A face that names a vertex twice counts once for it.
    Accumulate(F.A, FaceNormal);
    if (F.B != F.A) Accumulate(F.B, FaceNormal);
    if (F.C != F.A && F.C != F.B) Accumulate(F.C, FaceNormal);
  }
  for (size_t V = 0; V < Normals.size(); ++V) {
    if (Shared[V] == 0) continue;  // no face uses it: it keeps (0, 0, 0) and is never drawn
    // Dividing by minus the count turns the sum to the counter-clockwise side.
    const TVector3 Sum = Normals[V];
    VectorDivide(Sum, Normals[V], -static_cast<float>(Shared[V]));
    VectorNormalize(Normals[V]);
  }
}

void T3DObject::Draw() const {
  Material.Apply();
  GL.glPushName(static_cast<GLuint>(ObjectId));
  GL.glBegin(GL_TRIANGLES);
  const bool Textured = Material.HasTexture;
  const TColorRGBA& Colour = Material.Diffuse.Color;
  const int32_t TexCoordsHeld = static_cast<int32_t>(TexCoords.size());
  for (const TFace& F : Faces) {
    for (const int32_t K : {F.A, F.B, F.C}) {
      const TVector3& N = Normals[static_cast<size_t>(K)];
      GL.glNormal3f(N.X, N.Y, N.Z);
      if (Textured) {
        // A file with fewer texture coordinates than vertices gets (0, 0) for the others.
        const TTexCoord T = K < TexCoordsHeld ? TexCoords[static_cast<size_t>(K)] : TTexCoord{};
        GL.glTexCoord2f(T.U, T.V);
      } else {
        GL.glColor3f(Colour.R, Colour.G, Colour.B);
      }
      const TVector3& P = Vertices[static_cast<size_t>(K)];
      GL.glVertex3f(P.X, P.Y, P.Z);
    }
  }
  GL.glEnd();
  GL.glPopName();
}

// Kept beside Draw: whatever Draw sends last must be sent here too.
void T3DObject::LeaveStateOfDraw() const {
  Material.Apply();
  if (Faces.empty()) return;
  const int32_t K = Faces.back().C;
  if (Material.HasTexture) {
    const TTexCoord T =
        K < static_cast<int32_t>(TexCoords.size()) ? TexCoords[static_cast<size_t>(K)] : TTexCoord{};
    GL.glTexCoord2f(T.U, T.V);
  } else {
    const TColorRGBA& Colour = Material.Diffuse.Color;
    GL.glColor3f(Colour.R, Colour.G, Colour.B);
  }
  const TVector3& N = Normals[static_cast<size_t>(K)];
  GL.glNormal3f(N.X, N.Y, N.Z);
}

// ---------------------------------------------------------------------------------------
// Models

T3DModel::T3DModel() = default;

T3DModel::~T3DModel() { Clear(); }

void T3DModel::Clear() {
  Objects.clear();
  Materials.clear();
  Outcome_ = TLoadOutcome::None;
}

TMaterial& T3DModel::AddMaterial() {
  Materials.push_back(std::make_unique<TMaterial>());
  return *Materials.back();
}

T3DObject& T3DModel::AddObject() {
  auto Object = std::make_unique<T3DObject>();
  Object->ObjectId = ObjectCount() + 1;
  Objects.push_back(std::move(Object));
  return *Objects.back();
}

void T3DModel::CalculateNormals() {
  for (auto& Object : Objects) Object->CalculateNormals();
}

void T3DModel::FinishLoading() {
  Materials.clear();
  RootChunk.reset();
  FileHandle.Close();
}

bool T3DModel::LoadFromFile(const std::string& FileName) {
  Clear();
  RootChunk = std::make_unique<TChunk>(*this);
  if (!FileHandle.Open(FileName)) {
    FinishLoading();
    Outcome_ = TLoadOutcome::CannotOpen;
    return false;
  }
  if (RootChunk->ReadHeader() < 6 || RootChunk->ID != ChunkId::Main) {
    FinishLoading();
    Outcome_ = TLoadOutcome::NotA3DSFile;
    return false;
  }
  // Faces are checked once the whole file is read: a file may give the faces before the
  // vertices, or a second vertex list.
  const auto MakeDrawable = [this] {
    for (auto& Object : Objects) Object->DropInvalidFaces();
    CalculateNormals();
  };
  try {
    RootChunk->ProcessChildren(*RootChunk);
  } catch (...) {
    // An error from a texture reader ends the load; the objects read so far stay.
    MakeDrawable();
    FinishLoading();
    Outcome_ = TLoadOutcome::StoppedEarly;
    throw;
  }
  const bool Broken = FileHandle.Broken;
  MakeDrawable();
  FinishLoading();
  Outcome_ = Broken ? TLoadOutcome::StoppedEarly : TLoadOutcome::Loaded;
  return true;
}

void T3DModel::Draw() {
  for (const auto& Object : Objects) Object->Draw();
}

void T3DModel::LeaveStateOfDraw() const {
  for (const auto& Object : Objects) Object->LeaveStateOfDraw();
}
