// The texture front end's loaders: a name's kind, its picture read and decoded, the readers'
// messages shown (or their errors raised), the picture uploaded.
#include "platform/Errors.h"
#include "platform/LoadFailures.h"
#include "platform/MessageBox.h"
#include "platform/PictureScaling.h"
#include "textures/TextureDecode.h"
#include "textures/TextureMessages.h"
#include "textures/Textures.h"

namespace {

void Report(const TTextureMessage& Message) {
  if (Message.Raised) throw EOrreryError(Message.Text);
  ShowMessageBox(Message.Text, Message.Caption);
}

bool LoadKind(const std::string& FileName, GLuint& Texture, bool FromResource, TImageKind Kind) {
  if (FromResource) {
    Report(MissingResourceMessage(FileName, Kind));
    return false;
  }
  TDecodedImage Image;
  if (!ReadTexturePicture("", FileName, Kind, Image)) return false;
  Texture = CreateTexture(Image.Width, Image.Height, Image.Channels == 4 ? GL_RGBA : GL_RGB, Image.Pixels.data());
  return true;
}

// A picture larger than the scene shows is halved to fit its budget (platform/PictureScaling.h).
void FitPictureToScene(const std::string& FileName, TDecodedImage& Image) {
  if (HalvingsToFit(Image.Width, Image.Height) == 0) return;
  int Width = Image.Width, Height = Image.Height;
  while (HalvingsToFit(Width, Height) > 0)
    HalvePicture(Image.Pixels.data(), Width, Height, size_t(Width) * size_t(Image.Channels), Image.Channels);
  NotePictureScaled(FileName, Image.Width, Image.Height, Width, Height);
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Pixels.resize(size_t(Width) * size_t(Height) * size_t(Image.Channels));
  Image.Pixels.shrink_to_fit();
}

}  // namespace

TImageLimits CurrentImageLimits() {
  GLint Side = 0;
  if (GL.glGetIntegerv) GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Side);
  return ImageLimitsForSide(Side);
}

bool ReadTexturePicture(const std::string& Folder, const std::string& FileName, TImageKind Kind,
                        TDecodedImage& Image) {
  if (Kind == TImageKind::None) return false;
  TTextureDecode Decode = DecodeTextureFile(Folder, FileName, Kind, CurrentImageLimits());
  if (!Decode.Decoded()) {
    Report(TextureFailureMessage(FileName, Decode));
    return false;
  }
  // Named like any file that failed to load, and shown all the same as far as it decoded.
  if (!Decode.Damage.empty()) Report(TextureDamageMessage(FileName, Decode));
  Image = std::move(Decode.Image);
  FitPictureToScene(FileName, Image);
  return true;
}

bool LoadTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  const TLoadingFile Loading(FileName);  // the readers' messages and errors are about it
  switch (ImageKindOf(FileName)) {
    case TImageKind::Bmp:
      return LoadBMPTexture(FileName, Texture, FromResource);
    case TImageKind::Jpeg:
      return LoadJPGTexture(FileName, Texture, FromResource);
    case TImageKind::Tga:
      return LoadTGATexture(FileName, Texture, FromResource);
    case TImageKind::None:
      break;
  }
  return false;
}

bool LoadBMPTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  return LoadKind(FileName, Texture, FromResource, TImageKind::Bmp);
}

bool LoadJPGTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  return LoadKind(FileName, Texture, FromResource, TImageKind::Jpeg);
}

bool LoadTGATexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  return LoadKind(FileName, Texture, FromResource, TImageKind::Tga);
}
