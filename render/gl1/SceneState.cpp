#include "render/gl1/SceneState.h"

#include "models/Unit3DS.h"
#include "render/gl1/ModelDraw.h"

TSceneResources SceneResources;
TPassNotes PassNotes;

void ResetScene() {
  SceneMotion = TSceneMotion();
  // The models' textures go with them, and so do those of the maps they did not keep (a
  // loading that an error ended leaves them behind).
  for (const auto& Model : SceneResources.Models)
    if (Model) ReleaseModelPictures(*Model);
  SceneResources = TSceneResources();
  ReleaseUnheldPictureTextures();
  PassNotes = TPassNotes();
}
