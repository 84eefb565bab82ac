// Defining the image of a texture that is minified through its mipmap chain.
#pragma once

#include "platform/GLEntryPoints.h"

// The level a minified pixel samples: GL rounds the level of detail to the nearest level,
// and this bias makes it round down instead, to the finer of the two levels around it. A
// pixel then covers one to two texels of its level, which bilinear filtering still averages,
// and the picture stays as sharp as the texture allows. One level sampled costs a software
// rasteriser about 7 % of the whole frame at 1920 x 1080 over plain linear filtering (it works
// out the level for each block of pixels, and a bias takes it off its cheapest way of doing
// so); two levels blended (trilinear) are a little steadier still, but cost it about a fifth
// more.
constexpr float MipmapLodBias = -0.5f;

// Sets the bound 2D texture's filters: linear magnification; minification bilinear in one
// level of the mipmap chain (GL_LINEAR_MIPMAP_NEAREST, MipmapLodBias), so that a picture
// seen from afar shows its average colour rather than a scatter of its texels (the moire and
// crawl of a minified pattern).
void SetMipmapFilters();

// Defines level 0 of the texture bound to GL_TEXTURE_2D and every smaller level down to
// 1 x 1. Pixels are packed rows (Width * 3 bytes for GL_RGB, Width * 4 for GL_RGBA, no
// padding); the caller's unpack alignment must read them so (1, or 4 for RGBA). Sides GL
// takes as they are (powers of two within GL_MAX_TEXTURE_SIZE): each level is the 2 x 2 box
// average of the one above, made here from the decoded pixels. Other sides go through
// gluBuild2DMipmaps, which first scales the picture to powers of two.
void DefineMipmappedImage(GLint InternalFormat, int Width, int Height, GLenum Format,
                          const void* Pixels);
