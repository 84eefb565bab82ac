/*
 * Keeps PassNotes.State in step with GL; texture changes made elsewhere must be reported through
 * the Note functions.
 */
#include "render/gl1/DrawState.h"

#include "platform/GLEntryPoints.h"

GLuint ProgramOf(TProgramId Id) { return SceneResources.Programs[static_cast<int>(Id)]; }

void UseProgram(GLuint Program) {
  GL.glUseProgram(Program);
  if (Program == 0) {
    PassNotes.State.CurrentProgram = 0;
    return;
  }
  // No match leaves the record alone: with program 3 current, passing an unlinked 5 keeps 3.
  for (int K = 0; K < ShaderProgramCount; ++K)
    if (SceneResources.Programs[K] == Program && SceneResources.ProgramLinked[K])
      PassNotes.State.CurrentProgram = Program;
}

bool ProgramInEffect(TProgramId Id) {
  const GLuint Program = ProgramOf(Id);
  // Without the zero test an unbuilt program would match the 0 recorded for fixed function.
  return Program != 0 && PassNotes.State.CurrentProgram == Program;
}

void SetTexture2D(bool On) {
  if (On) GL.glEnable(GL_TEXTURE_2D);
  else GL.glDisable(GL_TEXTURE_2D);
  NoteTexture2D(On);
}

void BindTexture2D(GLuint Texture) {
  GL.glBindTexture(GL_TEXTURE_2D, Texture);
  NoteBound2D(Texture);
}

void NoteTexture2D(bool On) { PassNotes.State.Texture2D = On; }
void NoteBound2D(GLuint Texture) { PassNotes.State.Bound2D = Texture; }
