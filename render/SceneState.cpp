#include "render/SceneState.h"

#include "models/Unit3DS.h"

TSceneMotion SceneMotion;
TSceneResources SceneResources;
TPassNotes PassNotes;

void ResetScene() {
  SceneMotion = TSceneMotion();
  SceneResources = TSceneResources();
  PassNotes = TPassNotes();
}
