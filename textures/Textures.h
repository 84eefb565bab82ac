// The texture front end: an image file becomes a mipmapped GL texture on unit 0.
//
// `LoadTexture` dispatches on the name's last four characters to the BMP, JPEG and TGA
// readers. Each reader writes the caller's texture name only when it succeeds; it reports
// its own failures in a message box and returns false. Two kinds of failure are passed on
// instead, as EOrreryError: a TGA that cannot be opened or is shorter than its header, and a
// JPEG that fails to decode.
//
// A load runs in four steps, each in a place of its own: find and read the file, decode it
// (textures/TextureDecode.h), the readers' message texts (textures/TextureMessages.h), and
// the upload (`CreateTexture`).
#pragma once

#include <cstdint>
#include <string>

#include "platform/GLEntryPoints.h"
#include "textures/DecodedImage.h"
#include "textures/ImageLimits.h"
#include "textures/TextureFiles.h"

bool LoadTexture(const std::string& FileName, GLuint& Texture, bool FromResource);
bool LoadBMPTexture(const std::string& FileName, GLuint& Texture, bool FromResource);
bool LoadJPGTexture(const std::string& FileName, GLuint& Texture, bool FromResource);
bool LoadTGATexture(const std::string& FileName, GLuint& Texture, bool FromResource);

// The readers' path short of GL: finds FileName inside Folder ("" for the working
// directory), reads it and decodes it as Kind into Image. A failure is reported as the
// readers report it (their message box, or their error raised) and gives false; Kind None
// gives false in silence.
bool ReadTexturePicture(const std::string& Folder, const std::string& FileName, TImageKind Kind,
                        TDecodedImage& Image);

// The readers' limits under the current context: its largest texture side. With none
// current (no context yet, or already released) GL answers nothing and the fixed limits hold.
TImageLimits CurrentImageLimits();

// Makes a new texture object, bound to GL_TEXTURE_2D, from rows bottom-up (GL_RGB or
// GL_RGBA, 8 bits a channel) with its whole mipmap chain; returns its name. Rows are packed
// back to back (Width * 3 or Width * 4 bytes, no padding): the upload reads them with an
// unpack alignment of 1 and puts the previous alignment back afterwards.
GLuint CreateTexture(uint16_t Width, uint16_t Height, GLenum Format, const void* Pixels);

// Turns Count packed blue-green-red triples into red-green-blue, in place.
void SwapRedBlue(void* Pixels, size_t Count);
