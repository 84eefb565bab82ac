#include "platform/FrameChecks.h"

#include <cstdio>

#include "platform/GLEntryPoints.h"

int CheckFrameEnd(int FrameNumber) {
  int Errors = 0;
  // A context keeps one flag per kind of error; the bound also ends the loop on a lost
  // context, which may report an error for ever.
  for (GLenum Error = GL.glGetError(); Error != GL_NO_ERROR && Errors < 32; Error = GL.glGetError()) {
    ++Errors;
    const GLubyte* Text = GL.gluErrorString ? GL.gluErrorString(Error) : nullptr;
    std::fprintf(stderr, "orrery: GL error 0x%04X (%s) after frame %d\n", Error,
                 Text ? reinterpret_cast<const char*>(Text) : "?", FrameNumber);
  }
  return Errors;
}
