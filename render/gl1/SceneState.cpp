#include "render/gl1/SceneState.h"

#include "models/Unit3DS.h"
#include "render/gl1/ModelDraw.h"

TSceneResources SceneResources;
TPassNotes PassNotes;

void ResetScene() {
  SceneMotion = TSceneMotion();
  // The models' textures go with them.
  for (const auto& Model : SceneResources.Models)
    if (Model) ReleaseModelPictures(*Model);
  SceneResources = TSceneResources();
  PassNotes = TPassNotes();
}
