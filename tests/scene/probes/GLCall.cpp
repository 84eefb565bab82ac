// Compiled by the build's checks, never linked: one GL call through the program's entry
// points. With the GL-free libraries' flags it must not compile; without them it must.
#include "platform/GLEntryPoints.h"

void ClearTheScreen() { GL.glClear(GL_COLOR_BUFFER_BIT); }
