// The texture front end's GL side: the upload, and the exchange of red and blue in packed
// triples.
#include "textures/Textures.h"

#include "platform/RedBlueSwap.h"
#include "platform/TextureImage.h"

GLuint CreateTexture(uint16_t Width, uint16_t Height, GLenum Format, const void* Pixels) {
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  // Environment mode is state of the active unit, not of the texture: it holds for whatever
  // is drawn next on unit 0.
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  SetMipmapFilters();
  // The readers deliver packed rows (3 * Width bytes for RGB); GL's default alignment of 4
  // would read an RGB row whose width is not a multiple of 4 out of step, and past the end.
  GLint Alignment = 4;
  GL.glGetIntegerv(GL_UNPACK_ALIGNMENT, &Alignment);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (Format == GL_RGBA)
    DefineMipmappedImage(GL_RGBA, Width, Height, GL_RGBA, Pixels);
  else
    DefineMipmappedImage(3, Width, Height, GL_RGB, Pixels);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, Alignment);
  return Name;
}

void SwapRedBlue(void* Pixels, size_t Count) {
  uint8_t* Triples = static_cast<uint8_t*>(Pixels);
  CopySwappingRedBlue<3>(Triples, Triples, Count);
}
