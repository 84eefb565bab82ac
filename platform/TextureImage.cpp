#include "platform/TextureImage.h"

namespace {

bool IsPowerOfTwo(int Side) { return Side > 0 && (Side & (Side - 1)) == 0; }

bool GLTakesSidesAsTheyAre(int Width, int Height) {
  GLint MaxSize = 0;
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxSize);
  return IsPowerOfTwo(Width) && IsPowerOfTwo(Height) && Width <= MaxSize && Height <= MaxSize;
}

}  // namespace

void DefineLinearFilteredImage(GLint InternalFormat, int Width, int Height, GLenum Format,
                               const void* Pixels) {
  if (GLTakesSidesAsTheyAre(Width, Height))
    GL.glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, Width, Height, 0, Format, GL_UNSIGNED_BYTE,
                    Pixels);
  else
    GL.gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat, Width, Height, Format, GL_UNSIGNED_BYTE,
                         Pixels);
}
