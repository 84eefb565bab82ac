#include "models/ThreeDSReader.h"

#include "models/ChunkIds.h"

T3DSContents Read3DS(const uint8_t* Data, size_t Size) { return T3DSReader(Data, Size).Read(); }

T3DSReader::T3DSReader(const uint8_t* Data, size_t Size) : FileHandle(Data, Size) {}

T3DSContents T3DSReader::Read() {
  if (RootChunk.ReadHeader() < 6 || RootChunk.ID != ChunkId::Main) {
    Contents_.Outcome = TLoadOutcome::NotA3DSFile;
    return std::move(Contents_);
  }
  ProcessChildren(RootChunk);
  // Faces are checked once the whole file is read: a file may give the faces before the
  // vertices, or a second vertex list.
  for (auto& Object : Contents_.Objects) {
    Object->DropInvalidFaces();
    Object->CalculateNormals();
  }
  Contents_.Outcome = FileHandle.Broken ? TLoadOutcome::StoppedEarly : TLoadOutcome::Loaded;
  Contents_.MaterialCount = MaterialCount();
  return std::move(Contents_);
}

TMaterial& T3DSReader::AddMaterial() {
  Materials.push_back(std::make_unique<TMaterial>());
  return *Materials.back();
}

T3DObject& T3DSReader::AddObject() {
  auto Object = std::make_unique<T3DObject>();
  Object->ObjectId = ObjectCount() + 1;
  Contents_.Objects.push_back(std::move(Object));
  Contents_.TextureSources.push_back(-1);
  return *Contents_.Objects.back();
}

void T3DSReader::WarnOfVersion() {
  T3DSRequest Request;
  Request.Kind = T3DSRequest::TKind::VersionWarning;
  Request.ObjectsBefore = Contents_.Objects.size();
  Contents_.Requests.push_back(std::move(Request));
}

void T3DSReader::RequestTexture(const TMaterial& Material, const std::string& TextureFileName) {
  T3DSRequest Request;
  Request.Kind = T3DSRequest::TKind::TextureMap;
  Request.TextureFileName = TextureFileName;
  Request.Material = IndexOf(Material);
  Request.ObjectsBefore = Contents_.Objects.size();
  Contents_.Requests.push_back(std::move(Request));
}

void T3DSReader::ShareTexture(const T3DObject& Object, int Material) {
  Contents_.TextureSources.at(static_cast<size_t>(Object.ObjectId - 1)) = Material;
}

int T3DSReader::IndexOf(const TMaterial& Material) const {
  // A material's chunk is read whole before the next one begins, so the material a map
  // belongs to is nearly always the newest.
  for (size_t I = Materials.size(); I-- > 0;)
    if (Materials[I].get() == &Material) return static_cast<int>(I);
  return -1;
}
