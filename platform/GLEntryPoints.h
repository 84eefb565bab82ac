// The GL and GLU entry points the system calls, resolved by name into one table.
//
// Nothing outside platform/ links against libGL or libGLU: every call goes through `GL`,
// the way the Quake III renderer goes through its qgl* table. `ActivateGLContext` fills the
// table once the context is current; tests may wrap single entries to record a call
// sequence around the real functions.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1  // declarations only: used for the pointer types below
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

// Entry points the system cannot run without; a context is refused when the window system
// reports one missing (GLX never does: it hands out a stub for any name, which is why
// `ActivateGLContext` also judges the context by its version and extensions).
#define ORRERY_GL_REQUIRED(X)                                                              \
  /* state */ X(glViewport) X(glClear) X(glClearColor) X(glClearDepth) X(glEnable)         \
  X(glDisable) X(glFlush) X(glFinish) X(glBlendFunc) X(glIsEnabled) X(glGetError)          \
  X(glGetIntegerv) X(glGetFloatv) X(glGetDoublev) X(glGetBooleanv) X(glGetString)         \
  X(glScissor) X(glPixelStorei) X(glReadPixels) X(glDepthFunc) X(glDepthMask)              \
  X(glColorMask) X(glHint) X(glPushAttrib) X(glPopAttrib)                                 \
  /* matrices */ X(glMatrixMode) X(glLoadIdentity) X(glPushMatrix) X(glPopMatrix)          \
  X(glTranslatef) X(glRotatef) X(glRotated) X(glScalef) X(glLoadMatrixf) X(glLoadMatrixd) X(glMultMatrixf)  \
  X(glOrtho)                                                                               \
  /* geometry */ X(glBegin) X(glEnd) X(glVertex3f) X(glVertex3i) X(glVertex3fv)           \
  X(glVertex2f) X(glNormal3f) X(glNormal3fv) X(glTexCoord2f) X(glTexCoord2s)              \
  X(glTexCoord2fv) X(glColor3f) X(glColor4f)                                              \
  X(glGenLists) X(glNewList) X(glEndList) X(glCallList) X(glDeleteLists) X(glIsList)      \
  X(glEnableClientState) X(glDisableClientState) X(glVertexPointer) X(glNormalPointer)    \
  X(glTexCoordPointer) X(glColorPointer) X(glDrawArrays) X(glDrawElements)                \
  /* lighting */ X(glLightfv) X(glGetLightfv) X(glMaterialfv) X(glGetMaterialfv)          \
  X(glLightModelfv) X(glShadeModel)                                                        \
  /* textures */ X(glGenTextures) X(glBindTexture) X(glDeleteTextures) X(glIsTexture)     \
  X(glTexParameteri) X(glTexParameterf) X(glGetTexParameteriv) X(glTexEnvi) X(glTexEnvf) X(glTexEnvfv) X(glGetTexEnviv) \
  X(glTexGeni) X(glGetTexGeniv) X(glTexImage2D) X(glTexSubImage2D) X(glCopyTexImage2D)    \
  X(glCopyTexSubImage2D) X(glGetTexImage) X(glGetTexLevelParameteriv) X(glActiveTexture)  \
  /* shaders */ X(glCreateShader) X(glShaderSource) X(glCompileShader) X(glCreateProgram) \
  X(glAttachShader) X(glLinkProgram) X(glValidateProgram) X(glUseProgram)                  \
  X(glGetUniformLocation) X(glUniform3f) X(glUniform1i) X(glGetShaderiv)                   \
  X(glGetShaderInfoLog) X(glGetProgramiv) X(glGetProgramInfoLog) X(glDeleteShader)         \
  X(glDeleteProgram) X(glIsProgram) X(glGetUniformfv) X(glGetAttachedShaders)

// Entry points used only where present (GL timer queries for the benchmark's stage timing,
// pixel buffers for the recorder's read-back, mipmaps built on request).
#define ORRERY_GL_OPTIONAL(X)                                                              \
  X(glGenQueries) X(glDeleteQueries) X(glBeginQuery) X(glEndQuery) X(glQueryCounter)       \
  X(glGetQueryObjectui64v) X(glGetQueryObjectiv)                                           \
  /* pixel pack buffers: frames read back while the next one renders (recording) */        \
  X(glGenBuffers) X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(glMapBuffer)       \
  X(glUnmapBuffer)                                                                          \
  /* the cube map's mipmaps rebuilt once for all six faces (OpenGL 3.0) */                \
  X(glGenerateMipmap)

#define ORRERY_GLU(X) X(gluPerspective) X(gluLookAt) X(gluBuild2DMipmaps) X(gluErrorString)

struct TGLEntryPoints {
#define ORRERY_GL_MEMBER(name) decltype(&::name) name = nullptr;
  ORRERY_GL_REQUIRED(ORRERY_GL_MEMBER)
  ORRERY_GL_OPTIONAL(ORRERY_GL_MEMBER)
  ORRERY_GLU(ORRERY_GL_MEMBER)
#undef ORRERY_GL_MEMBER
};

// The one table. Empty until `ActivateGLContext` (GL) and `LoadGLLibraries` (GLU) fill it.
extern TGLEntryPoints GL;
