/*
 * Turns a BMP, JPEG or TGA file into an uploaded GL texture. The dispatcher picks a reader by the
 * name's ending; each reader resolves the path, reads the whole file into memory, decodes it
 * within the current context's limits and hands the picture on for upload. The caller's Texture is
 * assigned only after those steps succeed, so it keeps its old value after false or an exception.
 * The upload itself needs a current GL context.
 */
#include "textures/Textures.h"

#include <vector>

#include "platform/Errors.h"
#include "platform/LoadFailures.h"
#include "platform/MessageBox.h"
#include "platform/TextureImage.h"
#include "textures/BmpReader.h"
#include "textures/ImageLimits.h"
#include "textures/JpegReader.h"
#include "textures/TextureFiles.h"
#include "textures/TgaReader.h"

namespace {

// Captions and fixed texts of the readers' message boxes.
const char* const BmpCaption = "BMP Unit";
const char* const TgaErrorCaption = "TGA File Error";

// The embedded-resource source is not built: every name is missing from it.
bool ReportMissingResource(const std::string& FileName, const char* Caption) {
  ShowMessageBox("File not found in resource - " + FileName, Caption);
  return false;
}

// The readers' limits under the current context: its largest texture side. With none
// current (no context yet, or already released) GL answers nothing and the fixed limits hold.
TImageLimits CurrentImageLimits() {
  GLint Side = 0;
  // The entry point is tested first because it may still be null; Side then stays 0, the same
  // value as when GL leaves it unanswered.
  if (GL.glGetIntegerv) GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Side);
  return ImageLimitsForSide(Side);
}

// Only the channel count chooses the format: 4 uploads as GL_RGBA, and every other count is taken
// as three-byte GL_RGB.
GLuint Upload(const TDecodedImage& Image) {
  return CreateTexture(Image.Width, Image.Height, Image.Channels == 4 ? GL_RGBA : GL_RGB, Image.Pixels.data());
}

}  // namespace

bool LoadTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  // It has to be a named local: a temporary would end with this statement, before a reader has
  // run.
  const TLoadingFile Loading(FileName);  // the readers' messages and errors are about it
  // Comparing in upper case lets "earth.Jpg" match ".JPG". The tail is four characters, so
  // "earth.jpeg" gives "JPEG", matches no reader and returns false without a message.
  const std::string Tail = UpperCaseTail(FileName);
  if (Tail == ".BMP") return LoadBMPTexture(FileName, Texture, FromResource);
  if (Tail == ".JPG") return LoadJPGTexture(FileName, Texture, FromResource);
  if (Tail == ".TGA") return LoadTGATexture(FileName, Texture, FromResource);
  return false;
}

// Every call generates a new name and leaves that texture bound to GL_TEXTURE_2D in place of the
// previous one. Nothing here deletes it; that is up to whoever receives the name.
GLuint CreateTexture(uint16_t Width, uint16_t Height, GLenum Format, const void* Pixels) {
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  // Environment mode is state of the active unit, not of the texture: it holds for whatever
  // is drawn next on unit 0.
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL's initial minifying filter samples mipmaps, and a texture without a full chain would be
  // incomplete under it. GL_LINEAR needs level 0 alone.
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // The readers deliver packed rows (3 * Width bytes for RGB); GL's default alignment of 4
  // would read an RGB row whose width is not a multiple of 4 out of step, and past the end.
  GLint Alignment = 4;
  GL.glGetIntegerv(GL_UNPACK_ALIGNMENT, &Alignment);
  // For example, an RGB row 5 pixels wide has 15 bytes; with alignment 4 GL would step 16 and
  // start each further row one byte later than the one before.
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The minifying filter is plain linear: level 0 is all that is sampled.
  if (Format == GL_RGBA)
    DefineLinearFilteredImage(GL_RGBA, Width, Height, GL_RGBA, Pixels);
  else
    DefineLinearFilteredImage(3, Width, Height, GL_RGB, Pixels);
  // Unpack alignment is context state, so the saved value goes back for other uploads that rely on
  // it.
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, Alignment);
  return Name;
}

// Count is in pixels, not bytes, and the buffer must hold at least 3 * Count bytes. The bytes 10,
// 20, 30 become 30, 20, 10: the middle one stays, and a second call undoes the first.
void SwapRedBlue(void* Pixels, size_t Count) {
  uint8_t* P = static_cast<uint8_t*>(Pixels);
  for (size_t I = 0; I < Count; ++I, P += 3) {
    const uint8_t Red = P[2];
    P[2] = P[0];
    P[0] = Red;
  }
}

bool LoadBMPTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  if (FromResource) return ReportMissingResource(FileName, "BMP Texture");
  const std::string Path = ResolveTextureFile(FileName);
  std::vector<uint8_t> Bytes;
  // An unresolved name is folded into CannotOpen, so a file that is not found and one that will
  // not open give the same message.
  const TReadStatus Read = Path.empty() ? TReadStatus::CannotOpen : ReadTextureFile(Path, Bytes);
  if (Read == TReadStatus::CannotOpen) {
    ShowMessageBox("Error opening " + FileName, BmpCaption);
    return false;
  }
  if (Read == TReadStatus::CannotRead) {
    ShowMessageBox("Error reading bitmap data", BmpCaption);
    return false;
  }
  // The limits are asked for at each load, since they depend on the context current at that
  // moment.
  const TBmpResult Result = DecodeBmp(Bytes.data(), Bytes.size(), CurrentImageLimits());
  switch (Result.Failure) {
    case TBmpFailure::None:
      break;
    case TBmpFailure::ShortPalette:
      ShowMessageBox("Error reading palette", BmpCaption);
      return false;
    case TBmpFailure::ShortPixels:
      ShowMessageBox("Error reading bitmap data", BmpCaption);
      return false;
    // This is the one case that shows the decoder's Reason; the two short-file cases have fixed
    // texts.
    case TBmpFailure::Unsupported:
      ShowMessageBox("Unsupported bitmap " + FileName + ": " + Result.Reason, BmpCaption);
      return false;
  }
  Texture = Upload(Result.Image);
  return true;
}

bool LoadJPGTexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  if (FromResource) return ReportMissingResource(FileName, "JPG Texture");
  const std::string CannotLoad = "Couldn't load JPG - \"" + FileName + "\"";
  const std::string Path = ResolveTextureFile(FileName);
  std::vector<uint8_t> Bytes;
  // Not found, not opened and not read all end in the same message here, unlike the BMP reader,
  // which tells a failed read apart.
  if (Path.empty() || ReadTextureFile(Path, Bytes) != TReadStatus::Done) {
    ShowMessageBox(CannotLoad, BmpCaption);
    return false;
  }
  const TJpegResult Result = DecodeJpeg(Bytes.data(), Bytes.size(), CurrentImageLimits());
  switch (Result.Failure) {
    case TJpegFailure::None:
      break;
    // These two share the plain message, without the decoder's Reason.
    case TJpegFailure::Header:
    case TJpegFailure::ColourSpace:
      ShowMessageBox(CannotLoad, BmpCaption);
      return false;
    case TJpegFailure::Unsupported:
      ShowMessageBox(CannotLoad + ": " + Result.Reason, BmpCaption);
      return false;
    // A failed decode is raised rather than returned, so callers, those of LoadTexture included,
    // must expect an exception as well as false.
    case TJpegFailure::Decode:
      throw EOrreryError("Couldn't decode JPG - \"" + FileName + "\": " + Result.Reason);
  }
  Texture = Upload(Result.Image);
  return true;
}

bool LoadTGATexture(const std::string& FileName, GLuint& Texture, bool FromResource) {
  if (FromResource) return ReportMissingResource(FileName, "TGA Texture");
  const std::string Path = ResolveTextureFile(FileName);
  // A name that resolves to nothing is an ordinary failure with a message; once a path is found,
  // failing to open or read it raises an error instead.
  if (Path.empty()) {
    ShowMessageBox("File not found  - " + FileName, "TGA Texture");
    return false;
  }
  std::vector<uint8_t> Bytes;
  switch (ReadTextureFile(Path, Bytes)) {
    case TReadStatus::Done:
      break;
    case TReadStatus::CannotOpen:
      throw EOrreryError("Cannot open TGA file \"" + FileName + "\"");
    case TReadStatus::CannotRead:
      throw EOrreryError("Cannot read TGA file \"" + FileName + "\"");
  }
  const std::string Quoted = "\"" + FileName + "\"";
  const TTgaResult Result = DecodeTga(Bytes.data(), Bytes.size(), CurrentImageLimits());
  switch (Result.Failure) {
    case TTgaFailure::None:
      break;
    // Too few bytes for the header raises an error, while pixel data that ends early (ShortData
    // below) only shows a message and returns false.
    case TTgaFailure::ShortHeader:
      throw EOrreryError("Cannot read the header of TGA file " + Quoted + ": the file is shorter than " +
                         std::to_string(TgaHeaderSize) + " bytes");
    case TTgaFailure::NotTrueColour:
      ShowMessageBox("Couldn't load " + Quoted + ". Only 24 and 32bit TGA supported.", TgaErrorCaption);
      return false;
    case TTgaFailure::ColourMapped:
      ShowMessageBox("Couldn't load " + Quoted + ". Colormapped TGA files not supported.", TgaErrorCaption);
      return false;
    case TTgaFailure::BadDepth:
      ShowMessageBox("Couldn't load " + Quoted + ". Only 24 and 32 bit TGA files supported.", TgaErrorCaption);
      return false;
    case TTgaFailure::ShortData:
      ShowMessageBox("Couldn't read file " + Quoted + ".", TgaErrorCaption);
      return false;
    case TTgaFailure::TooLarge:
      ShowMessageBox("Couldn't load " + Quoted + ": " + Result.Reason + ".", TgaErrorCaption);
      return false;
  }
  Texture = Upload(Result.Image);
  return true;
}
