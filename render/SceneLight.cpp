/*
 * Hands three constant arrays to fixed-function light 0; its diffuse colour is left untouched.
 */
#include "render/SceneLight.h"

#include "platform/GLEntryPoints.h"

const float LightAmbient[4] = {1, 1, 1, 0};
// Points towards the light.
const float LightPosition[4] = {-8, 8, -16, 0};
const float LightSpecular[4] = {1, 1, 1, 1};

void SetLight0() {
  GL.glLightfv(GL_LIGHT0, GL_AMBIENT, LightAmbient);
  GL.glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
  GL.glLightfv(GL_LIGHT0, GL_SPECULAR, LightSpecular);
}
