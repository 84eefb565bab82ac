/*
 * Answers questions about the current GL context through the loaded entry points, and keeps one
 * remembered number that can be read back without a GL call.
 */
#include "platform/GLInfo.h"

#include "platform/GLEntryPoints.h"

void FinishGLWork() {
  if (GL.glFinish) GL.glFinish();
}

bool CanFinishGLWork() { return GL.glFinish != nullptr; }

std::string GLRendererName() {
  const GLubyte* Renderer = GL.glGetString ? GL.glGetString(GL_RENDERER) : nullptr;
  // Tested first because a std::string must not be built from a null pointer.
  return Renderer ? reinterpret_cast<const char*>(Renderer) : "";
}

TGLDrawingLimits GLDrawingLimits() {
  GLint Viewport[2] = {0, 0};
  GLint Texture = 0;
  GL.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, Viewport);
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Texture);
  return {Viewport[0], Viewport[1], Texture};
}

namespace {
int ContextTextureSide = 0;
}  // namespace

int CurrentContextTextureSide() { return ContextTextureSide; }
void NoteContextTextureSide(int Side) { ContextTextureSide = Side; }
