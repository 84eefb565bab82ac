#include "render/gl1/PictureUpload.h"

#include "platform/TextureImage.h"
#include "render/gl1/DrawState.h"
#include "image/Textures.h"

void DefinePicture(GLuint Texture, const TDecodedImage& Picture, GLint InternalFormat) {
  BindTexture2D(Texture);
  // Environment mode is state of the active unit, not of the texture: it holds for whatever
  // is drawn next on that unit.
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  SetMipmapFilters();
  // GL's default alignment of 4 would read an RGB row whose width is not a multiple of 4
  // out of step, and past the end. Nothing else unpacks pixels, so GL's default is put back.
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  DefineMipmappedImage(InternalFormat, Picture.Width, Picture.Height, Picture.Channels == 4 ? GL_RGBA : GL_RGB,
                       Picture.Pixels.data());
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint UploadPicture(const TDecodedImage& Picture) {
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  DefinePicture(Name, Picture, Picture.Channels == 4 ? GL_RGBA : 3);
  return Name;
}

bool LoadTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  const std::shared_ptr<const TDecodedImage> Picture = LoadPicture(FileName, FromResource);
  if (!Picture) return false;
  Texture = UploadPicture(*Picture);
  return true;
}
