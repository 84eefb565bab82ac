// The 3DS loader, file in, model out. The loader reads files by name, so each input is
// written as "model.3ds" into a private folder that holds nothing else. Texture names found
// in the input therefore name no file there: LoadTexture fails in its readers' "cannot open"
// branches, before any GL call, and no GL context is needed. The GL table stays empty, so a
// GL call that slipped in on some path would crash on its null entry and be caught.
//
// Every load must end (no endless loop, no stack exhaustion on deep nesting), and whatever
// it delivers must be drawable: every face inside its object's vertices, one normal per
// vertex, counts equal to the arrays' sizes, no load-time material left over.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "models/Unit3DS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = [] {
    SilenceMessageBoxes();
    PrivateWorkingDir();
    return true;
  }();
  (void)Ready;
  WriteInput("model.3ds", Data, Size);

  T3DModel Model;
  const bool Opened = Model.LoadFromFile("model.3ds");
  const TLoadOutcome Outcome = Model.LoadOutcome();
  FUZZ_CHECK(Opened == (Outcome == TLoadOutcome::Loaded || Outcome == TLoadOutcome::StoppedEarly));
  if (!Opened) FUZZ_CHECK(Model.ObjectCount() == 0);
  FUZZ_CHECK(Model.MaterialCount() == 0);
  FUZZ_CHECK(!Model.RootChunk);
  FUZZ_CHECK(!Model.FileHandle.IsOpen());

  int ExpectedId = 1;
  for (const auto& Object : Model.Objects) {
    FUZZ_CHECK(Object->ObjectId == ExpectedId++);
    FUZZ_CHECK(Object->VertexCount == static_cast<int32_t>(Object->Vertices.size()));
    FUZZ_CHECK(Object->Normals.size() == Object->Vertices.size());
    FUZZ_CHECK(Object->TexCoordCount == static_cast<int32_t>(Object->TexCoords.size()));
    FUZZ_CHECK(Object->FaceCount == static_cast<int32_t>(Object->Faces.size()));
    for (const TFace& F : Object->Faces) {
      FUZZ_CHECK(F.A >= 0 && F.A < Object->VertexCount);
      FUZZ_CHECK(F.B >= 0 && F.B < Object->VertexCount);
      FUZZ_CHECK(F.C >= 0 && F.C < Object->VertexCount);
    }
    // Nothing could be loaded from this folder.
    FUZZ_CHECK(!Object->Material.HasTexture && Object->Material.TextureId == 0);
    FUZZ_CHECK(Object->Name.size() <= size_t(MaxChunkTextLength));
  }
  return 0;
}
