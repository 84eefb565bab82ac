#include "image/RoomBitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/BmpHeader.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "image/BmpReader.h"
#include "image/PictureFit.h"

namespace {

[[noreturn]] void Fail(const std::string& Name, const std::string& Reason) {
  throw EOrreryError("Cannot read the bitmap \"" + Name + "\": " + Reason);
}

// What a header claims that this file cannot hold, told before the decoder looks any
// further: rows the file is too short for, or a run-length picture larger than any texture.
// nullptr when the claim can stand (or when the header is no bitmap's, which the decoder
// then says).
const char* ClaimedSizeFault(const uint8_t* Data, size_t Size) {
  const TBmpHeader Header = ReadBmpHeader(Data, Size);
  if (Size < 18 || !Header.Signature) return nullptr;
  if (Size < Header.SidesFieldsEnd) return "the file is shorter than its header";
  const int64_t Width = Header.Width, Height = Header.Height;
  const uint64_t W = static_cast<uint64_t>(Width < 0 ? -Width : Width);
  const uint64_t Rows = static_cast<uint64_t>(Height < 0 ? -Height : Height);
  if (W == 0 || Rows == 0) return nullptr;
  const uint32_t Compression = Header.Compression;
  const bool Uncompressed = Compression == BmpCompression::None || Compression == BmpCompression::BitFields ||
                            Compression == BmpCompression::AlphaBitFields;
  if (Uncompressed) {
    // Rows start where the header says, or right after the headers when it points inside
    // them (the decoder takes them from there).
    const bool Slip = Size >= Header.TableFieldsEnd && Header.PixelOffset < Header.HeadersEnd && Header.RowsStart <= Size;
    const uint64_t Start = Slip ? Header.RowsStart : Header.PixelOffset;
    const uint64_t Stride = (W * std::max<uint32_t>(Header.BitCount, 1) + 31) / 32 * 4;
    const uint64_t Held = Size > Start ? Size - Start : 0;
    if (Stride > Held / Rows) return "the file is shorter than the pixel rows its header claims";
  } else if (W > MaxDecodedPixels / Rows) {
    return "the picture its header claims is too large";
  }
  return nullptr;
}

}  // namespace

TDecodedImage DecodeRoomBitmapFromMemory(const void* Data, size_t Size, const std::string& Name) {
  const uint8_t* Bytes = static_cast<const uint8_t*>(Data);
  if (const char* Fault = ClaimedSizeFault(Bytes, Size)) Fail(Name, Fault);
  // The room takes any size a texture can have: the file's size bounds its pixels.
  TImageLimits Limits;
  Limits.MaxSide = MaxTextureSide;
  Limits.MaxPixels = UINT64_MAX;
  TBmpResult Result = DecodeBmp(Bytes, Size, Limits, TBmpKinds::Room);
  const bool RunLengths = ReadBmpHeader(Bytes, Size).Compression == BmpCompression::Rle8 ||
                          ReadBmpHeader(Bytes, Size).Compression == BmpCompression::Rle4;
  switch (Result.Failure) {
    case TBmpFailure::None:
      return std::move(Result.Image);
    case TBmpFailure::Unsupported:
      Fail(Name, Result.Reason);
    case TBmpFailure::ShortPalette:
      Fail(Name, "the file is shorter than its colour table");
    case TBmpFailure::ShortPixels:
      Fail(Name, RunLengths ? "the run-length data ends before its end-of-bitmap code"
                            : "the file is shorter than the pixel rows its header claims");
  }
  Fail(Name, "unknown failure");
}

TDecodedImage DecodeRoomBitmap(const std::string& FileName) {
  std::vector<uint8_t> Bytes;
  const TFileRead Read = ReadWholeFile(FileName, Bytes, MaxPictureFileBytes);
  // What is not a regular file, or is too large, is refused unread: a FIFO would be waited
  // on for a writer, a device read without end.
  if (Read.Status != TReadStatus::Done) Fail(FileName, FileReadFault(Read));
  TDecodedImage Bitmap = DecodeRoomBitmapFromMemory(Bytes.data(), Bytes.size(), FileName);
  std::vector<uint8_t>().swap(Bytes);
  FitPictureToScene(FileName, Bitmap);  // within the scene's budget for pictures
  return Bitmap;
}
