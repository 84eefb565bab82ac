// The backend's own record of the GL state its decisions rest on (PassNotes.State): the
// current program, unit 0's 2D texturing and binding. Each function here makes the GL call
// and records its effect as GL defines it, so that nothing has to be read back from GL.
#pragma once

#include <GL/gl.h>

#include "render/gl1/SceneState.h"

// The program of Id (0 until built).
GLuint ProgramOf(TProgramId Id);

// glUseProgram(Program). GL refuses a program that did not link (the one before it stays
// current), so the record changes only for 0 or a linked program.
void UseProgram(GLuint Program);
inline void UseProgram(TProgramId Id) { UseProgram(ProgramOf(Id)); }

// True when Id's program is built, linked and current: a draw made now goes through it.
bool ProgramInEffect(TProgramId Id);

// glEnable or glDisable of GL_TEXTURE_2D, recorded.
void SetTexture2D(bool On);
// glBindTexture(GL_TEXTURE_2D, Texture), recorded.
void BindTexture2D(GLuint Texture);

// What drawing a model or the room leaves, for the draws that happen outside these functions
// (a material's state, the room's display list): recorded without a GL call.
void NoteTexture2D(bool On);
void NoteBound2D(GLuint Texture);
