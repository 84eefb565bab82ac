/*
 * Fills the bound 2D texture with a picture and its mipmap chain, halving level by level on the
 * CPU when GL takes the sides unscaled and handing other sizes to GLU.
 */
#include "platform/TextureImage.h"

#include <cstdint>
#include <vector>

#include "platform/MipmapLevels.h"

namespace {

// A power of two has one bit set: 8 & 7 is 0, but 6 & 5 is 4.
bool IsPowerOfTwo(int Side) { return Side > 0 && (Side & (Side - 1)) == 0; }

bool GLTakesSidesAsTheyAre(int Width, int Height) {
  GLint MaxSize = 0;
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxSize);
  return IsPowerOfTwo(Width) && IsPowerOfTwo(Height) && Width <= MaxSize && Height <= MaxSize;
}

}  // namespace

void SetMipmapFilters() {
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, MipmapLodBias);
}

void DefineMipmappedImage(GLint InternalFormat, int Width, int Height, GLenum Format,
                          const void* Pixels) {
  if (!GLTakesSidesAsTheyAre(Width, Height)) {
    GL.gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat, Width, Height, Format, GL_UNSIGNED_BYTE,
                         Pixels);
    return;
  }
  // Any format but GL_RGBA is halved as three bytes a pixel.
  const int Channels = Format == GL_RGBA ? 4 : 3;
  GL.glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, Width, Height, 0, Format, GL_UNSIGNED_BYTE,
                  Pixels);
  // Two buffers taken in turn: each level is made from the one before and then uploaded.
  std::vector<uint8_t> Above, Below;
  const uint8_t* Source = static_cast<const uint8_t*>(Pixels);
  TLevelSize Size{Width, Height};
  // Runs until both sides are 1: 8 x 2 gives 4 x 1, 2 x 1, 1 x 1.
  for (GLint Level = 1; Size.Width > 1 || Size.Height > 1; ++Level) {
    const TLevelSize Next = HalveBoxFiltered(Source, Size, Channels, Below);
    GL.glTexImage2D(GL_TEXTURE_2D, Level, InternalFormat, Next.Width, Next.Height, 0, Format,
                    GL_UNSIGNED_BYTE, Below.data());
    // The next pass reads Above while it overwrites Below, so Source must follow the swap.
    Above.swap(Below);
    Source = Above.data();
    Size = Next;
  }
}
