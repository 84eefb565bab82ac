/*
 * Draws straight in clip space by swapping both matrices for identity around a callback, so
 * corners at -1 and 1 land on the viewport's edges.
 */
#include "render/gl1/FullScreenQuad.h"

#include "platform/GLEntryPoints.h"

void DrawWithIdentityMatrices(void (*Draw)()) {
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glPushMatrix();
  GL.glLoadIdentity();
  GL.glMatrixMode(GL_PROJECTION);
  GL.glPushMatrix();
  GL.glLoadIdentity();
  Draw();
  // Pops the projection first, as GL_PROJECTION is still the mode; Draw must not change it.
  GL.glPopMatrix();
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glPopMatrix();
}

void DrawFullScreenQuad() {
  DrawWithIdentityMatrices([] {
    GL.glBegin(GL_QUADS);
    GL.glTexCoord2f(0, 0);
    GL.glVertex3i(-1, -1, -1);
    GL.glTexCoord2f(1, 0);
    GL.glVertex3i(1, -1, -1);
    GL.glTexCoord2f(1, 1);
    GL.glVertex3i(1, 1, -1);
    GL.glTexCoord2f(0, 1);
    GL.glVertex3i(-1, 1, -1);
    GL.glEnd();
  });
}
