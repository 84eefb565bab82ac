/*
 * Copies a scene light's values into GL's light 0.
 */
#include "render/gl1/SceneLight.h"

#include "platform/GLEntryPoints.h"

void SetLight0(const TSceneLight& Light) {
  GL.glLightfv(GL_LIGHT0, GL_AMBIENT, Light.Ambient);
  SetLight0Position(Light);
  // Diffuse is not set here; GL starts light 0 with white.
  GL.glLightfv(GL_LIGHT0, GL_SPECULAR, Light.Specular);
}

void SetLight0Position(const TSceneLight& Light) { GL.glLightfv(GL_LIGHT0, GL_POSITION, Light.Position); }
