// What the program asks of the current GL context outside the drawing itself: to wait for
// its work, its renderer's name, its largest picture. The backend and platform/ alone call
// GL; the program's timing and checks come here.
#pragma once

#include <string>

// Waits until the current context has finished every command given so far; nothing when the
// GL libraries are not loaded.
void FinishGLWork();
// Whether FinishGLWork can wait at all (the GL libraries are loaded).
bool CanFinishGLWork();

// The renderer's name as the context gives it; empty when it gives none.
std::string GLRendererName();

// The largest viewport and texture side the current context takes.
struct TGLDrawingLimits {
  int ViewportWidth = 0, ViewportHeight = 0;
  int TextureSide = 0;
};
TGLDrawingLimits GLDrawingLimits();

// The largest texture side of the context made current last (ActivateGLContext asks it once
// then); 0 while none is current. The picture readers hold pictures to it without asking GL.
int CurrentContextTextureSide();
// Kept by ActivateGLContext and DeactivateGLContext.
void NoteContextTextureSide(int Side);
