// The 3DS reader, bytes in, model out: the reading alone, with no files, no GL and no
// message boxes (the GL table stays empty, so a GL call that slipped into the reading would
// crash on its null entry and be caught).
//
// Every read must end (no endless loop, no stack exhaustion on deep nesting), and whatever
// it delivers must be drawable: every face inside its object's vertices, one normal per
// vertex, counts equal to the arrays' sizes; and what it asks of the loading that follows
// must point at materials and objects that exist, in file order.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "models/ThreeDSReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const T3DSContents Contents = Read3DS(Data, Size);
  const TLoadOutcome Outcome = Contents.Outcome;
  FUZZ_CHECK(Outcome == TLoadOutcome::Loaded || Outcome == TLoadOutcome::StoppedEarly ||
             Outcome == TLoadOutcome::NotA3DSFile);
  if (Outcome == TLoadOutcome::NotA3DSFile) FUZZ_CHECK(Contents.Objects.empty() && Contents.Requests.empty());
  FUZZ_CHECK(Contents.TextureSources.size() == Contents.Objects.size());

  int ExpectedId = 1;
  for (size_t I = 0; I < Contents.Objects.size(); ++I) {
    const T3DObject& Object = *Contents.Objects[I];
    FUZZ_CHECK(Object.ObjectId == ExpectedId++);
    FUZZ_CHECK(Object.VertexCount == static_cast<int32_t>(Object.Vertices.size()));
    FUZZ_CHECK(Object.Normals.size() == Object.Vertices.size());
    FUZZ_CHECK(Object.TexCoordCount == static_cast<int32_t>(Object.TexCoords.size()));
    FUZZ_CHECK(Object.FaceCount == static_cast<int32_t>(Object.Faces.size()));
    for (const TFace& F : Object.Faces) {
      FUZZ_CHECK(F.A >= 0 && F.A < Object.VertexCount);
      FUZZ_CHECK(F.B >= 0 && F.B < Object.VertexCount);
      FUZZ_CHECK(F.C >= 0 && F.C < Object.VertexCount);
    }
    // Textures are the loading's to make, never the reading's.
    FUZZ_CHECK(!Object.Material.HasTexture && !Object.Material.Picture);
    FUZZ_CHECK(Object.Name.size() <= size_t(MaxChunkTextLength));
    FUZZ_CHECK(Contents.TextureSources[I] >= -1 && Contents.TextureSources[I] < Contents.MaterialCount);
  }
  size_t ObjectsBefore = 0;
  for (const T3DSRequest& Request : Contents.Requests) {
    FUZZ_CHECK(Request.ObjectsBefore >= ObjectsBefore && Request.ObjectsBefore <= Contents.Objects.size());
    ObjectsBefore = Request.ObjectsBefore;
    if (Request.Kind == T3DSRequest::TKind::TextureMap)
      FUZZ_CHECK(Request.Material >= 0 && Request.Material < Contents.MaterialCount);
  }
  return 0;
}
