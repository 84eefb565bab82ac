#include "platform/web/SceneFiles.h"

#include <algorithm>

#include "models/ModelBounds.h"
#include "models/ThreeDSReader.h"
#include "platform/FileBytes.h"
#include "image/TextureDecode.h"

std::shared_ptr<const TDecodedImage> LoadWebPicture(const std::string& File, std::vector<std::string>& Problems) {
  TTextureDecode Decode = DecodeTextureFile("", File, ImageKindOf(File), TImageLimits());
  if (!Decode.Decoded()) {
    Problems.push_back("\"" + File + "\" could not be decoded" + (Decode.Reason.empty() ? "" : ": " + Decode.Reason));
    return nullptr;
  }
  return std::make_shared<const TDecodedImage>(std::move(Decode.Image));
}

TWebModel LoadWebModel(int Slot, std::vector<std::string>& Problems) {
  TWebModel Result;
  const std::string File = ModelFile(Slot);
  std::vector<uint8_t> Bytes;
  if (ReadWholeFile(File, Bytes, MaxModelFileBytes).Status != TReadStatus::Done) {
    Problems.push_back("\"" + File + "\" could not be read; its model stays empty");
    return Result;
  }
  T3DSContents Contents = Read3DS(Bytes.data(), Bytes.size());
  if (Contents.Outcome == TLoadOutcome::NotA3DSFile) {
    Problems.push_back("\"" + File + "\" is not a 3DS file; its model stays empty");
    return Result;
  }
  if (Contents.Outcome == TLoadOutcome::StoppedEarly)
    Problems.push_back("\"" + File + "\" breaks off; its model keeps what was read before the break");

  // Each of the file's materials takes the picture of its last map that decodes, as the
  // desktop's loader keeps the texture of its last map that loads.
  std::vector<std::shared_ptr<const TDecodedImage>> Pictures(static_cast<size_t>(Contents.MaterialCount));
  for (const T3DSRequest& Request : Contents.Requests) {
    if (Request.Kind != T3DSRequest::TKind::TextureMap) continue;
    if (auto Picture = LoadWebPicture(Request.TextureFileName, Problems))
      Pictures[static_cast<size_t>(Request.Material)] = std::move(Picture);
  }

  T3DModel Model;  // for the bounds, which the desktop works out from the same objects
  Model.Objects = std::move(Contents.Objects);
  Result.Bounds = ModelBounds(Model);
  for (size_t I = 0; I < Model.Objects.size(); ++I) {
    const T3DObject& Object = *Model.Objects[I];
    TWebMesh Mesh;
    const int Source = Contents.TextureSources[I];
    if (Source >= 0) Mesh.Picture = Pictures[static_cast<size_t>(Source)];
    const TMaterial& Material = Object.Material;
    Mesh.Colour[0] = Material.Diffuse.Color.R;
    Mesh.Colour[1] = Material.Diffuse.Color.G;
    Mesh.Colour[2] = Material.Diffuse.Color.B;
    Mesh.Specular[0] = Material.Specular.Color.R;
    Mesh.Specular[1] = Material.Specular.Color.G;
    Mesh.Specular[2] = Material.Specular.Color.B;
    // GL refuses a shininess outside 0..128 and keeps the one before; 0 is GL's default.
    Mesh.Shininess = Material.Shininess >= 0 && Material.Shininess <= 128 ? Material.Shininess : 0;
    const size_t TexCoordsHeld = Object.TexCoords.size();
    Mesh.Triangles.reserve(Object.Faces.size() * 3);
    for (const TFace& Face : Object.Faces) {
      for (const int32_t K : {Face.A, Face.B, Face.C}) {
        const TVector3& P = Object.Vertices[static_cast<size_t>(K)];
        const TVector3& N = Object.Normals[static_cast<size_t>(K)];
        // A file with fewer texture coordinates than vertices gets (0, 0) for the others.
        const TTexCoord T = static_cast<size_t>(K) < TexCoordsHeld ? Object.TexCoords[static_cast<size_t>(K)] : TTexCoord{};
        Mesh.Triangles.push_back({P.X, P.Y, P.Z, N.X, N.Y, N.Z, T.U, T.V});
      }
    }
    Result.Meshes.push_back(std::move(Mesh));
  }
  return Result;
}
