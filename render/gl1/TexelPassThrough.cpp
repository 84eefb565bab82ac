#include "render/gl1/TexelPassThrough.h"

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"

bool SceneProgramCurrent() { return ProgramInEffect(TProgramId::TextureComb); }

void DrawTexelsPassedThrough(void (*Draw)()) {
  UseProgram(0);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  Draw();
  // GL_MODULATE is the mode every texture definition sets and the one every other draw uses.
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  UseProgram(TProgramId::TextureComb);
}
