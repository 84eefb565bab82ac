/*
 * Turns material pictures into GL textures and draws models with them in immediate mode. One
 * table, shared by all the functions here, maps a picture's address to its texture: the load and
 * upload functions fill it, ApplyMaterial looks textures up through PictureTexture, and the
 * release functions delete from it. A picture therefore has to be uploaded before its model is
 * drawn, or the object is drawn with texture 0 bound.
 */
#include "render/gl1/ModelDraw.h"

#include "render/gl1/DrawState.h"

#include <memory>
#include <unordered_map>

#include "image/Textures.h"
#include "models/Unit3DS.h"
#include "render/gl1/PictureUpload.h"

namespace {

struct TPictureTexture {
  std::shared_ptr<const TDecodedImage> Picture;  // held while its texture is remembered
  GLuint Texture = 0;
};

std::unordered_map<const TDecodedImage*, TPictureTexture>& PictureTextures() {
  static std::unordered_map<const TDecodedImage*, TPictureTexture> Table;
  return Table;
}

void ApplyColour(GLenum Param, const TColorRGBA& Colour) {
  const GLfloat Values[4] = {Colour.R, Colour.G, Colour.B, Colour.A};
  GL.glMaterialfv(GL_FRONT, Param, Values);
}

void ApplyMaterial(const TMaterial& Material) {
  ApplyColour(GL_AMBIENT, Material.Ambient.Color);
  ApplyColour(GL_DIFFUSE, Material.Diffuse.Color);
  ApplyColour(GL_SPECULAR, Material.Specular.Color);
  ApplyColour(GL_EMISSION, Material.Emission.Color);
  GL.glMaterialfv(GL_FRONT, GL_SHININESS, &Material.Shininess);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_S);
  if (Material.HasTexture) {
    SetTexture2D(true);
    BindTexture2D(Material.Picture ? PictureTexture(*Material.Picture) : 0);
  } else {
    SetTexture2D(false);
  }
}

// A file with fewer texture coordinates than vertices gets (0, 0) for the others.
TTexCoord TexCoordOf(const T3DObject& Object, int32_t K) {
  return K < static_cast<int32_t>(Object.TexCoords.size()) ? Object.TexCoords[static_cast<size_t>(K)] : TTexCoord{};
}

void DrawObject(const T3DObject& Object) {
  // Comes before glBegin because GL allows no texture binding or enabling between glBegin and
  // glEnd.
  ApplyMaterial(Object.Material);
  GL.glBegin(GL_TRIANGLES);
  const bool Textured = Object.Material.HasTexture;
  const TColorRGBA& Colour = Object.Material.Diffuse.Color;
  for (const TFace& F : Object.Faces) {
    for (const int32_t K : {F.A, F.B, F.C}) {
      const TVector3& N = Object.Normals[static_cast<size_t>(K)];
      GL.glNormal3f(N.X, N.Y, N.Z);
      // A textured object sends no colour of its own, so the current colour stays as earlier
      // drawing left it.
      if (Textured) {
        const TTexCoord T = TexCoordOf(Object, K);
        GL.glTexCoord2f(T.U, T.V);
      } else {
        GL.glColor3f(Colour.R, Colour.G, Colour.B);
      }
      const TVector3& P = Object.Vertices[static_cast<size_t>(K)];
      GL.glVertex3f(P.X, P.Y, P.Z);
    }
  }
  GL.glEnd();
}

// Kept beside DrawObject: whatever it sends last must be sent here too.
void LeaveStateOfObjectDraw(const T3DObject& Object) {
  ApplyMaterial(Object.Material);
  // Without faces DrawObject sends only the material, so the current colour, normal and texture
  // coordinate must stay untouched.
  if (Object.Faces.empty()) return;
  // DrawObject sends corners in the order A, B, C, so the last face's C is the last vertex sent.
  const int32_t K = Object.Faces.back().C;
  if (Object.Material.HasTexture) {
    const TTexCoord T = TexCoordOf(Object, K);
    GL.glTexCoord2f(T.U, T.V);
  } else {
    const TColorRGBA& Colour = Object.Material.Diffuse.Color;
    GL.glColor3f(Colour.R, Colour.G, Colour.B);
  }
  const TVector3& N = Object.Normals[static_cast<size_t>(K)];
  GL.glNormal3f(N.X, N.Y, N.Z);
}

}  // namespace

std::shared_ptr<const TDecodedImage> LoadPictureAsTexture(const std::string& FileName) {
  const std::shared_ptr<const TDecodedImage> Decoded = LoadMaterialPicture(FileName);
  if (!Decoded) return nullptr;
  auto Uploaded = std::make_shared<TDecodedImage>();
  Uploaded->Width = Decoded->Width;
  Uploaded->Height = Decoded->Height;
  Uploaded->Channels = Decoded->Channels;
  // The key is the pixel-less copy handed to the model, not Decoded, since later lookups go by the
  // address the material holds.
  PictureTextures()[Uploaded.get()] = TPictureTexture{Uploaded, UploadPicture(*Decoded)};
  return Uploaded;
}

void ReleaseUnheldPictureTextures() {
  auto& Table = PictureTextures();
  for (auto Entry = Table.begin(); Entry != Table.end();) {
    // The table itself accounts for one reference: a count of 2 means a material or other holder
    // still has the picture, 1 means the table is alone.
    if (Entry->second.Picture.use_count() > 1) {
      ++Entry;
      continue;
    }
    GL.glDeleteTextures(1, &Entry->second.Texture);
    Entry = Table.erase(Entry);
  }
}

void UploadModelPictures(const T3DModel& Model) {
  auto& Table = PictureTextures();
  for (const auto& Object : Model.Objects) {
    const std::shared_ptr<const TDecodedImage>& Picture = Object->Material.Picture;
    // Checking the table for each object also covers sharing: when two objects have the same
    // picture, the second finds the entry the first added.
    if (!Picture || Picture->Pixels.empty() || Table.count(Picture.get())) continue;
    Table[Picture.get()] = TPictureTexture{Picture, UploadPicture(*Picture)};
  }
}

void ReleaseModelPictures(const T3DModel& Model) {
  auto& Table = PictureTextures();
  for (const auto& Object : Model.Objects) {
    const TDecodedImage* Picture = Object->Material.Picture.get();
    const auto Found = Table.find(Picture);
    if (!Picture || Found == Table.end()) continue;
    GL.glDeleteTextures(1, &Found->second.Texture);
    // Erasing at once keeps a shared picture's texture from being deleted twice: the next object
    // with it finds no entry.
    Table.erase(Found);
  }
}

void ForgetAllPictureTextures() { PictureTextures().clear(); }

GLuint PictureTexture(const TDecodedImage& Picture) {
  const auto& Table = PictureTextures();
  const auto Found = Table.find(&Picture);
  return Found == Table.end() ? 0 : Found->second.Texture;
}

void DrawModel(const T3DModel& Model) {
  for (const auto& Object : Model.Objects) DrawObject(*Object);
}

void LeaveStateOfModelDraw(const T3DModel& Model) {
  // Replays every object, not just the last: if a textured object is followed by an untextured
  // one, the texture coordinate left behind comes from the first and the colour from the second.
  for (const auto& Object : Model.Objects) LeaveStateOfObjectDraw(*Object);
}
