#include "render/gl1/Scene.h"

#include <iostream>

#include "models/ModelBounds.h"
#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "platform/LoadFailures.h"
#include "render/gl1/ModelDraw.h"
#include "render/gl1/Room.h"
#include "render/gl1/TexelPassThrough.h"

void LoadModels() {
  auto& Models = SceneResources.Models;
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    const char* const File = ModelFile(Slot);
    const TLoadingFile Loading(File);
    T3DModel& Model = *(Models[static_cast<size_t>(Slot)] = std::make_unique<T3DModel>());
    // Each picture becomes a texture as it is decoded (also those read before a texture's
    // error ends the loading), and a map a later one replaced gives its texture back.
    const bool Loaded = Model.LoadFromFile(File, LoadPictureAsTexture);
    ReleaseUnheldPictureTextures();
    // The loader has shown its own message where it has one; these lines say which body
    // will be missing from the scene, or what is left of it.
    if (!Loaded) {
      std::cerr << "orrery: \"" << File << "\" could not be loaded; its model stays empty" << std::endl;
      NoteLoadFailure();
    } else if (Model.LoadOutcome() == TLoadOutcome::StoppedEarly) {
      // A file cut short (or with a broken chunk) keeps what came before the break, silently
      // as far as the loader goes.
      if (Model.ObjectCount() == 0)
        std::cerr << "orrery: \"" << File << "\" breaks off before its first object; its model stays empty"
                  << std::endl;
      else
        std::cerr << "orrery: \"" << File << "\" breaks off after " << Model.ObjectCount()
                  << " object(s); its model keeps what was read before the break" << std::endl;
      NoteLoadFailure();
    }
    SceneResources.Bounds.Slots[static_cast<size_t>(Slot)] = ModelBounds(Model);
  }
}

void ReleaseModels() {
  for (auto& Model : SceneResources.Models) {
    if (Model) ReleaseModelPictures(*Model);
    Model.reset();
  }
  SceneResources.Bounds = TSceneBounds();
}

void DrawModelView(const TModelDraw& Draw) {
  const T3DModel* Model = SceneResources.Models[static_cast<size_t>(Draw.Slot)].get();
  if (!Model) return;
  if (Draw.OutsideView) {
    LeaveStateOfModelDraw(*Model);
  } else {
    GL.glPushMatrix();
    GL.glLoadMatrixd(Draw.ModelView.Data());
    DrawModel(*Model);
    GL.glPopMatrix();
  }
}

void DrawSceneView(const TSceneDraw& Scene, bool WithRoom) {
  const auto Room = [&] {
    if (WithRoom) DrawRoom(Scene.RoomModelView);
    else LeaveStateOfRoom();
  };
  const bool RoomLast = SceneProgramCurrent();
  if (!RoomLast) Room();
  for (const TModelDraw& Model : Scene.Models) DrawModelView(Model);
  if (RoomLast) Room();
}
