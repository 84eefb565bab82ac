// Light 0, the scene's one light (scene/FrameView.h, TSceneLight).
#pragma once

#include "scene/FrameView.h"

// Sets light 0's ambient, position and specular values; GL stores the position transformed
// by the modelview matrix current now, so each pass sets it under its own view.
void SetLight0(const TSceneLight& Light);
// Only the position, under the current modelview matrix.
void SetLight0Position(const TSceneLight& Light);
