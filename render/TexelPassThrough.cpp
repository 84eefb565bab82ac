#include "render/TexelPassThrough.h"

#include "platform/GLEntryPoints.h"
#include "render/Shaders.h"

bool SceneProgramCurrent() {
  if (TextureCombProgram == 0) return false;
  GLint Current = 0;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Current);
  if (static_cast<GLuint>(Current) != TextureCombProgram) return false;
  // A program that did not link is never current; the check keeps a half-built set of
  // programs on the path it has always taken.
  GLint Linked = GL_FALSE;
  GL.glGetProgramiv(TextureCombProgram, GL_LINK_STATUS, &Linked);
  return Linked == GL_TRUE;
}

void DrawTexelsPassedThrough(void (*Draw)()) {
  GLint Mode = GL_MODULATE;
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &Mode);
  GL.glUseProgram(0);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  Draw();
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, Mode);
  GL.glUseProgram(TextureCombProgram);
}
