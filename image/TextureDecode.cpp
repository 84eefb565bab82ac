/*
 * Finds a texture file, reads it whole and hands the bytes to the reader for the given kind,
 * gathering the outcome in one TTextureDecode. A file fault ends the work before a reader runs;
 * otherwise the reader's failure, reason and image are moved into the result. Decoded then tells
 * from those fields whether there is a picture to use.
 */
#include "image/TextureDecode.h"

#include <vector>

#include "platform/FileBytes.h"

namespace {

// A reader's result, its failure kept in the field of its kind.
template <typename TResult, typename TFailure>
void Keep(TResult&& Decoded, TFailure& Failure, TTextureDecode& Into) {
  Failure = Decoded.Failure;
  Into.Reason = std::move(Decoded.Reason);
  Into.Image = std::move(Decoded.Image);
}

}  // namespace

bool TTextureDecode::Decoded() const {
  // After a file fault no reader has run, so its failure field says nothing about the picture.
  if (FileFault != TTextureFileFault::None) return false;
  switch (Kind) {
    case TImageKind::Bmp:
      return Bmp == TBmpFailure::None;
    case TImageKind::Jpeg:
      return Jpeg == TJpegFailure::None;
    case TImageKind::Tga:
      return Tga == TTgaFailure::None;
    case TImageKind::None:
      break;
  }
  return false;
}

TTextureDecode DecodeTextureFile(const std::string& Folder, const std::string& Name, TImageKind Kind,
                                 const TImageLimits& Limits) {
  TTextureDecode Result;
  Result.Kind = Kind;
  if (Kind == TImageKind::None) return Result;
  const std::string Path = ResolveTextureFile(Folder, Name);
  if (Path.empty()) {
    Result.FileFault = TTextureFileFault::NotFound;
    return Result;
  }
  std::vector<uint8_t> Bytes;
  const TFileRead Read = ReadWholeFile(Path, Bytes, MaxPictureFileBytes);
  switch (Read.Status) {
    case TReadStatus::Done:
      // A read can finish and still come up short; that counts as a fault, so no reader sees the
      // partial bytes.
      if (Read.Shorter) Result.FileFault = TTextureFileFault::CannotRead;
      break;
    case TReadStatus::CannotOpen:
    case TReadStatus::NotRegular:
      Result.FileFault = TTextureFileFault::CannotOpen;
      break;
    case TReadStatus::TooLarge:
      Result.FileFault = TTextureFileFault::TooLarge;
      Result.Reason = FileReadFault(Read);
      break;
    case TReadStatus::CannotRead:
      Result.FileFault = TTextureFileFault::CannotRead;
      break;
  }
  if (Result.FileFault != TTextureFileFault::None) return Result;

  switch (Kind) {
    case TImageKind::Bmp:
      Keep(DecodeBmp(Bytes.data(), Bytes.size(), Limits), Result.Bmp, Result);
      break;
    case TImageKind::Jpeg: {
      TJpegResult Jpeg = DecodeJpeg(Bytes.data(), Bytes.size(), Limits);
      // Keep does not carry Damage, so it is moved separately; a damaged JPEG whose Failure is
      // None still counts as decoded.
      Result.Damage = std::move(Jpeg.Damage);
      Keep(std::move(Jpeg), Result.Jpeg, Result);
      break;
    }
    case TImageKind::Tga:
      Keep(DecodeTga(Bytes.data(), Bytes.size(), Limits), Result.Tga, Result);
      break;
    case TImageKind::None:
      break;
  }
  return Result;
}
