// The desktop backend's one way of turning a decoded picture into a GL texture: the room's
// images and the models' material pictures both go through DefinePicture.
#pragma once

#include <string>

#include "platform/GLEntryPoints.h"
#include "image/DecodedImage.h"

// Defines Picture (image/DecodedImage.h: rows bottom-up, packed) with its whole mipmap
// chain on Texture as InternalFormat, and leaves Texture bound to GL_TEXTURE_2D on the
// active unit. The filters are the mipmap filters (platform/TextureImage.h); the texture
// environment of the active unit becomes GL_MODULATE. Packed RGB rows need not fill whole
// words: the rows are read with an unpack alignment of 1, and GL's default of 4 is put back
// afterwards.
void DefinePicture(GLuint Texture, const TDecodedImage& Picture, GLint InternalFormat);

// A new texture holding Picture as a material's texture: GL_RGBA for a picture with alpha, 3
// (RGB) without. Returns its name, left bound to GL_TEXTURE_2D.
GLuint UploadPicture(const TDecodedImage& Picture);

// The picture FileName names, loaded as a material's is (LoadPicture, image/Textures.h,
// with its reports) and, when it loads, uploaded (UploadPicture) into Texture. Texture is
// written only when the picture loads; false when it does not.
bool LoadTexture(const std::string& FileName, GLuint& Texture, bool FromResource);
