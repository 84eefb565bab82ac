// Program entry. For now: a hidden context that proves the GL table resolves.
#include <cstdio>

#include "platform/GLEntryPoints.h"
#include "platform/HiddenGLContext.h"

int main() {
  THiddenGLContext Context;
  std::printf("%s | %s\n", GL.glGetString(GL_RENDERER), GL.glGetString(GL_VERSION));
  return 0;
}
