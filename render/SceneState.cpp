/*
 * Resets the scene's global state by assigning freshly default-constructed structs over it.
 */
#include "render/SceneState.h"

#include "models/Unit3DS.h"

TSceneResources SceneResources;
TPassNotes PassNotes;

void ResetScene() {
  SceneMotion = TSceneMotion();
  SceneResources = TSceneResources();
  PassNotes = TPassNotes();
}
