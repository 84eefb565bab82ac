#include "models/Unit3DS.h"

#include <algorithm>

#include "models/ThreeDSReader.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "textures/Textures.h"

static_assert(sizeof(TVector3) == 12 && sizeof(TTexCoord) == 8,
              "vertices and texture coordinates are read straight from the file's records");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the file's little-endian records are copied as they stand");

// ---------------------------------------------------------------------------------------
// Materials

void TMaterialProperties::Apply() const {
  const GLfloat Values[4] = {Color.R, Color.G, Color.B, Color.A};
  GL.glMaterialfv(Face, Param, Values);
}

TMaterial::TMaterial() = default;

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
  Outcome_ = TLoadOutcome::None;
}

void T3DModel::CalculateNormals() {
  for (auto& Object : Objects) Object->CalculateNormals();
}

bool LoadMaterialTexture(const std::string& FileName, GLuint& Texture) { return LoadTexture(FileName, Texture, false); }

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
  // The texture state of each of the file's materials, as its maps are loaded in turn: a
  // later map of one material replaces the earlier one's result, and a failed load keeps the
  // texture name it had.
  struct TMaterialTexture {
    bool HasTexture = false;
    GLuint TextureId = 0;
  };
  std::vector<TMaterialTexture> Textures(static_cast<size_t>(Contents.MaterialCount));
  // Every map of a material comes before any object that copies it, so each object shares
  // its material's final texture.
  const auto ShareTextures = [&] {
    for (size_t I = 0; I < Objects.size(); ++I) {
      const int Source = Contents.TextureSources[I];
      if (Source < 0) continue;
      Objects[I]->Material.HasTexture = Textures[static_cast<size_t>(Source)].HasTexture;
      Objects[I]->Material.TextureId = Textures[static_cast<size_t>(Source)].TextureId;
    }
  };
  for (const T3DSRequest& Request : Contents.Requests) {
    if (Request.Kind == T3DSRequest::TKind::VersionWarning) {
      ShowMessageBox("Unsupported file version.", "Warning");
      continue;
    }
    TMaterialTexture& Texture = Textures[static_cast<size_t>(Request.Material)];
    try {
      Texture.HasTexture = LoadImage(Request.TextureFileName, Texture.TextureId);
    } catch (...) {
      // The error ends loading where the map stood: the objects read after it go.
      Objects.resize(std::min(Objects.size(), Request.ObjectsBefore));
      ShareTextures();
      Outcome_ = TLoadOutcome::StoppedEarly;
      throw;
    }
  }
  ShareTextures();
  Outcome_ = Contents.Outcome;
  return true;
}

void T3DModel::Draw() {
  for (const auto& Object : Objects) Object->Draw();
}

void T3DModel::LeaveStateOfDraw() const {
  for (const auto& Object : Objects) Object->LeaveStateOfDraw();
}
