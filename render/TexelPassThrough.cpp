/*
 * Runs a draw callback with fixed-function texture replacement in place of the scene program.
 */
#include "render/TexelPassThrough.h"

#include "platform/GLEntryPoints.h"
#include "render/Shaders.h"

bool SceneProgramCurrent() { return ProgramInEffect(SceneResources.TextureCombProgram); }

void DrawTexelsPassedThrough(void (*Draw)()) {
  GLint Mode = GL_MODULATE;
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Mode);
  GL.glUseProgram(0);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  Draw();
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, Mode);
  // Rebinds the scene program unconditionally, so call this only while SceneProgramCurrent()
  // holds.
  GL.glUseProgram(SceneResources.TextureCombProgram);
}
