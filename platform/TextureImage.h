// Defining the image of a texture that is only ever sampled with plain linear filtering.
#pragma once

#include "platform/GLEntryPoints.h"

// Defines the image of the texture bound to GL_TEXTURE_2D, whose minifying filter is
// GL_LINEAR (not a mipmap filter): only level 0 is ever sampled. Sides GL takes as they are
// (powers of two within GL_MAX_TEXTURE_SIZE) become level 0 alone; a mipmap chain would cost a
// third more memory and its build time at start-up, and never be seen. Other sides go
// through gluBuild2DMipmaps, which scales them to powers of two. Rows are read under the
// current unpack alignment.
void DefineLinearFilteredImage(GLint InternalFormat, int Width, int Height, GLenum Format,
                               const void* Pixels);
