// Light 0, the scene's one light: set by the bloom pass with the camera's view current, so
// its direction is stored for that view and the cube faces later see it as stored there.
#pragma once

extern const float LightAmbient[4];
extern const float LightPosition[4];  // w = 0: a directional light
extern const float LightSpecular[4];

// Sets light 0's ambient, position and specular values; the position is transformed by the
// modelview matrix current now.
void SetLight0();
