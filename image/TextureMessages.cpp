/*
 * Turns the outcome of a texture load into a text, a caption and the choice between showing and
 * raising. Nothing is shown or thrown here: the caller acts on Raised. The kind of picture selects
 * a function of its own, which weighs the file fault before the reader's failure, because the
 * reader has an outcome only once the file was read. Outcomes without a text of their own fall
 * through to the general message that ends each function.
 */
#include "image/TextureMessages.h"

namespace {

// Captions of the readers' message boxes.
const char* const BmpCaption = "BMP Unit";  // the JPEG reader's too
const char* const TgaErrorCaption = "TGA File Error";

TTextureMessage Shown(std::string Text, const char* Caption) { return {std::move(Text), Caption, false}; }
TTextureMessage Raised(std::string Text) { return {std::move(Text), "", true}; }

// A file refused for its size leaves both switches and takes the closing text, where Reason says
// why it was too large. Data that runs out gives the same words whether the read or the decoder
// noticed it.
TTextureMessage BmpMessage(const std::string& Name, const TTextureDecode& Decode) {
  switch (Decode.FileFault) {
    case TTextureFileFault::NotFound:
    case TTextureFileFault::CannotOpen:
      return Shown("Error opening " + Name, BmpCaption);
    case TTextureFileFault::CannotRead:
      return Shown("Error reading bitmap data", BmpCaption);
    case TTextureFileFault::TooLarge:
    case TTextureFileFault::None:
      break;
  }
  switch (Decode.Bmp) {
    case TBmpFailure::ShortPalette:
      return Shown("Error reading palette", BmpCaption);
    case TBmpFailure::ShortPixels:
      return Shown("Error reading bitmap data", BmpCaption);
    case TBmpFailure::None:
    case TBmpFailure::Unsupported:
      break;
  }
  return Shown("Unsupported bitmap " + Name + ": " + Decode.Reason, BmpCaption);
}

TTextureMessage JpegMessage(const std::string& Name, const TTextureDecode& Decode) {
  const std::string CannotLoad = "Couldn't load JPG - \"" + Name + "\"";
  // Has to precede the general file-fault test below, which would also match TooLarge and drop its
  // Reason.
  if (Decode.FileFault == TTextureFileFault::TooLarge || Decode.Jpeg == TJpegFailure::Unsupported)
    return Shown(CannotLoad + ": " + Decode.Reason, BmpCaption);
  if (Decode.FileFault != TTextureFileFault::None) return Shown(CannotLoad, BmpCaption);
  switch (Decode.Jpeg) {
    // The one JPEG outcome that is raised; the other failures are shown, and only Unsupported adds
    // its Reason.
    case TJpegFailure::Decode:
      return Raised("Couldn't decode JPG - \"" + Name + "\": " + Decode.Reason);
    case TJpegFailure::None:
    case TJpegFailure::Header:
    case TJpegFailure::ColourSpace:
    case TJpegFailure::Unsupported:
      break;
  }
  return Shown(CannotLoad, BmpCaption);
}

// A missing file is only shown, under a caption of its own, whereas one that was found but cannot
// be opened or read is raised.
TTextureMessage TgaMessage(const std::string& Name, const TTextureDecode& Decode) {
  const std::string Quoted = "\"" + Name + "\"";
  // Two limits share this text: the file's size, checked before reading, and the picture's size,
  // checked by the decoder.
  if (Decode.FileFault == TTextureFileFault::TooLarge || Decode.Tga == TTgaFailure::TooLarge)
    return Shown("Couldn't load " + Quoted + ": " + Decode.Reason + ".", TgaErrorCaption);
  switch (Decode.FileFault) {
    case TTextureFileFault::NotFound:
      return Shown("File not found  - " + Name, "TGA Texture");
    case TTextureFileFault::CannotOpen:
      return Raised("Cannot open TGA file " + Quoted);
    case TTextureFileFault::CannotRead:
      return Raised("Cannot read TGA file " + Quoted);
    case TTextureFileFault::TooLarge:
    case TTextureFileFault::None:
      break;
  }
  switch (Decode.Tga) {
    case TTgaFailure::ShortHeader:
      return Raised("Cannot read the header of TGA file " + Quoted + ": the file is shorter than " +
                    std::to_string(TgaHeaderSize) + " bytes");
    case TTgaFailure::NotTrueColour:
      return Shown("Couldn't load " + Quoted + ". Only 24 and 32bit TGA supported.", TgaErrorCaption);
    case TTgaFailure::ColourMapped:
      return Shown("Couldn't load " + Quoted + ". Colormapped TGA files not supported.", TgaErrorCaption);
    case TTgaFailure::BadDepth:
      return Shown("Couldn't load " + Quoted + ". Only 24 and 32 bit TGA files supported.", TgaErrorCaption);
    // Only ShortData gets its message from the closing return; TooLarge was answered at the top.
    case TTgaFailure::ShortData:
    case TTgaFailure::TooLarge:
    case TTgaFailure::None:
      break;
  }
  return Shown("Couldn't read file " + Quoted + ".", TgaErrorCaption);
}

}  // namespace

TTextureMessage TextureFailureMessage(const std::string& Name, const TTextureDecode& Decode) {
  switch (Decode.Kind) {
    case TImageKind::Bmp:
      return BmpMessage(Name, Decode);
    case TImageKind::Jpeg:
      return JpegMessage(Name, Decode);
    case TImageKind::Tga:
      return TgaMessage(Name, Decode);
    case TImageKind::None:
      break;
  }
  return Shown("not a BMP, JPEG or TGA file", "");
}

TTextureMessage MissingResourceMessage(const std::string& Name, TImageKind Kind) {
  const char* Caption = Kind == TImageKind::Jpeg ? "JPG Texture" : Kind == TImageKind::Tga ? "TGA Texture" : "BMP Texture";
  return Shown("File not found in resource - " + Name, Caption);
}

// Must not be Raised: the loader reports the damage before it hands over the picture, so an error
// here would lose the part that decoded.
TTextureMessage TextureDamageMessage(const std::string& Name, const TTextureDecode& Decode) {
  return Shown("JPG \"" + Name + "\" is damaged: " + Decode.Damage + "; the part that decoded is shown", BmpCaption);
}
