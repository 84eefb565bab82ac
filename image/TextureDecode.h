// The reading half of the texture front end: a texture's name in, its picture or why not out,
// with no GL and no message: find the file, read it, decode it with the reader its kind
// names. What the user is told when this fails is image/TextureMessages.h; the upload is
// the drawing backend's (render/gl1/PictureUpload.h).
#pragma once

#include <string>

#include "image/BmpReader.h"
#include "image/DecodedImage.h"
#include "image/ImageLimits.h"
#include "image/JpegReader.h"
#include "image/TextureFiles.h"
#include "image/TgaReader.h"

// Where finding and reading the file stopped.
enum class TTextureFileFault {
  None,        // read whole: the reader's outcome says the rest
  NotFound,    // no regular file answers to the name (image/TextureFiles.h)
  CannotOpen,  // found, then it could not be opened, or was no longer a regular file
  CannotRead,  // a read failed, or the file ended before the size it had when opened
  TooLarge,    // larger than MaxPictureFileBytes (platform/FileBytes.h), refused unread
};

struct TTextureDecode {
  TImageKind Kind = TImageKind::None;
  TTextureFileFault FileFault = TTextureFileFault::None;
  // The outcome of the reader Kind names, once the file was read.
  TBmpFailure Bmp = TBmpFailure::None;
  TJpegFailure Jpeg = TJpegFailure::None;
  TTgaFailure Tga = TTgaFailure::None;
  std::string Reason;   // the reader's words, or why the file is too large
  std::string Damage;   // decoded, but the reader found damage (TJpegResult::Damage)
  TDecodedImage Image;  // the picture, when Decoded()

  bool Decoded() const;
};

// Finds Name inside Folder ("" for the working directory), reads it and decodes it as Kind,
// holding the picture to Limits. Kind None reads nothing and decodes nothing.
TTextureDecode DecodeTextureFile(const std::string& Folder, const std::string& Name, TImageKind Kind,
                                 const TImageLimits& Limits);
