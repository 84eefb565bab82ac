// The texture front end's loaders: a name's kind, its picture read and decoded, the readers'
// messages shown (or their errors raised).
#include "platform/Errors.h"
#include "platform/GLInfo.h"
#include "platform/LoadFailures.h"
#include "platform/MessageBox.h"
#include "image/PictureFit.h"
#include "image/TextureDecode.h"
#include "image/TextureMessages.h"
#include "image/Textures.h"

namespace {

void Report(const TTextureMessage& Message) {
  if (Message.Raised) throw EOrreryError(Message.Text);
  ShowMessageBox(Message.Text, Message.Caption);
}

}  // namespace

TImageLimits CurrentImageLimits() { return ImageLimitsForSide(CurrentContextTextureSide()); }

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

std::shared_ptr<const TDecodedImage> LoadPicture(const std::string& FileName, bool FromResource) {
  const TLoadingFile Loading(FileName);  // the readers' messages and errors are about it
  const TImageKind Kind = ImageKindOf(FileName);
  if (Kind == TImageKind::None) return nullptr;
  if (FromResource) {
    Report(MissingResourceMessage(FileName, Kind));
    return nullptr;
  }
  auto Picture = std::make_shared<TDecodedImage>();
  if (!ReadTexturePicture("", FileName, Kind, *Picture)) return nullptr;
  return Picture;
}

std::shared_ptr<const TDecodedImage> LoadMaterialPicture(const std::string& FileName) {
  return LoadPicture(FileName, false);
}
