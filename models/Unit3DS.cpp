#include "models/Unit3DS.h"

#include <algorithm>

#include "models/ThreeDSReader.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"

static_assert(sizeof(TVector3) == 12 && sizeof(TTexCoord) == 8,
              "vertices and texture coordinates are read straight from the file's records");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's little-endian records are copied as they stand");

// ---------------------------------------------------------------------------------------
// Materials

TMaterial::TMaterial() = default;

void TMaterial::CopyFrom(const TMaterial& Source) {
  Name = Source.Name;
  TextureFileName = Source.TextureFileName;
  Ambient.Color = Source.Ambient.Color;
  Diffuse.Color = Source.Diffuse.Color;
  Specular.Color = Source.Specular.Color;
  Shininess = Source.Shininess;
  HasTexture = Source.HasTexture;
  Picture = Source.Picture;
}

// ---------------------------------------------------------------------------------------
// Objects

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

// ---------------------------------------------------------------------------------------
// Models

T3DModel::T3DModel() = default;

T3DModel::~T3DModel() { Clear(); }

void T3DModel::Clear() {
  Objects.clear();
  Outcome_ = TLoadOutcome::None;
}

void T3DModel::CalculateNormals() {
  for (auto& Object : Objects) Object->CalculateNormals();
}

bool T3DModel::LoadFromFile(const std::string& FileName, const TTextureLoader& LoadImage) {
  Clear();
  std::vector<uint8_t> Bytes;
  if (ReadWholeFile(FileName, Bytes, MaxModelFileBytes).Status != TReadStatus::Done) {
    Outcome_ = TLoadOutcome::CannotOpen;
    return false;
  }
  return LoadFrom(Read3DS(Bytes.data(), Bytes.size()), LoadImage);
}

bool T3DModel::LoadFrom(T3DSContents Contents, const TTextureLoader& LoadImage) {
  Clear();
  if (Contents.Outcome == TLoadOutcome::NotA3DSFile) {
    Outcome_ = TLoadOutcome::NotA3DSFile;
    return false;
  }
  Objects = std::move(Contents.Objects);
  // The picture of each of the file's materials, as its maps are loaded in turn: a later map
  // of one material replaces the earlier one's result, and a failed load leaves none.
  struct TMaterialPicture {
    bool HasTexture = false;
    std::shared_ptr<const TDecodedImage> Picture;
  };
  std::vector<TMaterialPicture> Pictures(static_cast<size_t>(Contents.MaterialCount));
  // Every map of a material comes before any object that copies it, so each object shares
  // its material's final picture.
  const auto SharePictures = [&] {
    for (size_t I = 0; I < Objects.size(); ++I) {
      const int Source = Contents.TextureSources[I];
      if (Source < 0) continue;
      Objects[I]->Material.HasTexture = Pictures[static_cast<size_t>(Source)].HasTexture;
      Objects[I]->Material.Picture = Pictures[static_cast<size_t>(Source)].Picture;
    }
  };
  for (const T3DSRequest& Request : Contents.Requests) {
    if (Request.Kind == T3DSRequest::TKind::VersionWarning) {
      ShowMessageBox("Unsupported file version.", "Warning");
      continue;
    }
    TMaterialPicture& Loaded = Pictures[static_cast<size_t>(Request.Material)];
    try {
      Loaded.Picture = LoadImage(Request.TextureFileName);
      Loaded.HasTexture = Loaded.Picture != nullptr;
    } catch (...) {
      // The error ends loading where the map stood: the objects read after it go.
      Objects.resize(std::min(Objects.size(), Request.ObjectsBefore));
      SharePictures();
      Outcome_ = TLoadOutcome::StoppedEarly;
      throw;
    }
  }
  SharePictures();
  Outcome_ = Contents.Outcome;
  return true;
}
