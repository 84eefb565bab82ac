// The scene's models on the desktop backend: loading the 13 slots, and drawing what the front
// end describes (scene/FrameView.h): one model where a draw places it, one whole scene draw.
#pragma once

#include "render/gl1/SceneState.h"

// Creates and loads the 13 models in slot order (scene/Bodies.h) and notes each one's
// bounding sphere in SceneResources.Bounds. A file that cannot be loaded leaves its model
// empty and is named once on standard error. An error raised while loading (a material's
// texture image) is passed on; the later slots are then not created.
void LoadModels();
// Releases every model; the slots become empty.
void ReleaseModels();

// The model of Draw.Slot with Draw.ModelView as the modelview matrix, which is put back
// afterwards. A model marked outside the view is not drawn: the GL state its drawing would
// have left (materials, 2D texturing and binding, the current colour, normal and texture
// coordinate) is set directly, so every later draw sees what it would have seen. An empty
// slot draws nothing.
void DrawModelView(const TModelDraw& Draw);

// The room, the table, the sun and the bodies as Scene places them, under whatever program
// is current (Scene.Program, made current by the caller). Under the scene program the room
// goes last: its texels then pass through unlit, so its look does not depend on what was
// drawn before it, and the depth test skips the wall and floor pixels that the table and the
// bodies cover, instead of texturing them first and painting over them. Otherwise (its own
// lighting takes whatever normal is current) it keeps its place at the start. Without the
// room (WithRoom false) the room's state is set as its draw would have left it.
void DrawSceneView(const TSceneDraw& Scene, bool WithRoom = true);
