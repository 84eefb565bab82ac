#include "image/JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "platform/JpegErrorExit.h"

namespace {

// Even a constant picture costs a JPEG stream some bits per 8 x 8 block; no real file
// holds more pixels than this per byte. A header claiming more is forged or cut, and is
// refused before the decoder or this reader allocates the picture.
constexpr uint64_t MaxPixelsPerFileByte = 4096;

// Errors jump back to the stage that was running (JpegErrorExit). Warnings (corrupt data that
// libjpeg decodes past: a file cut short, whose missing rows it fills with grey) are counted,
// and the first one's text is kept in the buffer client_data points to.
void ReaderEmitMessage(j_common_ptr Info, int Level) {
  if (Level >= 0) return;
  if (Info->err->num_warnings++ == 0 && Info->client_data)
    Info->err->format_message(Info, static_cast<char*>(Info->client_data));
}

// libjpeg calls its progress monitor at least once per scan while it takes in a progressive
// file; past the limit the decode stops as a fatal error would, with its own reason.
struct TScanLimit {
  jpeg_progress_mgr Manager;
  TJpegError* Error;
  volatile bool Passed;
};

void CheckScanCount(j_common_ptr Info) {
  TScanLimit* Limit = reinterpret_cast<TScanLimit*>(Info->progress);
  const int Scan = reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number;
  if (Scan <= MaxJpegScans) return;
  Limit->Passed = true;
  std::snprintf(Limit->Error->Message, sizeof Limit->Error->Message,
                "the file has more than %d scans, the most a picture may take", MaxJpegScans);
  std::longjmp(Limit->Error->Jump, 1);
}

enum class TStage { Header, Checked, Decoded };

// The libjpeg part. Nothing with a destructor lives in this frame, so the error exit's
// longjmp may leave it; Pixels belongs to the caller and is only resized here. Returns the
// stage reached: Header when no header was read, Checked when the header was read but the
// picture was not decoded, Decoded when done.
TStage RunDecoder(const uint8_t* Data, size_t Size, const TImageLimits& Limits, TJpegResult& Result) {
  jpeg_decompress_struct Info;
  TJpegError Error;
  TScanLimit ScanLimit;
  char Warning[JMSG_LENGTH_MAX] = "";
  volatile TStage Stage = TStage::Header;
  Info.err = jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = JpegErrorExit;
  Error.Manager.emit_message = ReaderEmitMessage;
  Error.Message[0] = 0;
  ScanLimit.Manager = jpeg_progress_mgr();
  ScanLimit.Manager.progress_monitor = CheckScanCount;
  ScanLimit.Error = &Error;
  ScanLimit.Passed = false;
  if (setjmp(Error.Jump)) {
    jpeg_destroy_decompress(&Info);
    Result.Reason.assign(Error.Message);
    if (ScanLimit.Passed) Result.Failure = TJpegFailure::Unsupported;
    return Stage;
  }
  jpeg_create_decompress(&Info);
  Info.client_data = Warning;
  Info.progress = &ScanLimit.Manager;
  jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&Info, TRUE);
  Stage = TStage::Checked;

  const uint64_t Width = Info.image_width;
  const uint64_t Height = Info.image_height;
  const std::string Beyond = PictureBeyondLimits(Width, Height, Limits);
  if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK) {
    Result.Failure = TJpegFailure::ColourSpace;
    Result.Reason = "CMYK pictures are not supported";
  } else if (Width * Height > MaxPixelsPerFileByte * Size) {
    Result.Failure = TJpegFailure::Unsupported;
    Result.Reason = std::to_string(Width) + "x" + std::to_string(Height) + " pixels claimed by a file of " +
                    std::to_string(Size) + " bytes";
  } else if (!Beyond.empty()) {
    Result.Failure = TJpegFailure::Unsupported;
    Result.Reason = Beyond;
  }
  if (Result.Failure != TJpegFailure::None) {
    jpeg_destroy_decompress(&Info);
    return TStage::Checked;
  }

  // libjpeg-turbo writes red, green, blue and an alpha of 255 itself, greyscale included;
  // handing it the rows bottom-up flips the picture at no cost.
  Info.out_color_space = JCS_EXT_RGBA;
  Info.scale_num = 1;
  Info.scale_denom = 1;
  TDecodedImage& Image = Result.Image;
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Channels = 4;
  Image.Pixels.resize(Width * Height * 4);
  jpeg_start_decompress(&Info);
  const size_t RowBytes = size_t(Width) * 4;
  uint8_t* Bottom = Image.Pixels.data();
  JSAMPROW Rows[16];
  while (Info.output_scanline < Info.output_height) {
    const JDIMENSION First = Info.output_scanline;
    const JDIMENSION Wanted = std::min<JDIMENSION>(16, Info.output_height - First);
    for (JDIMENSION I = 0; I < Wanted; ++I) Rows[I] = Bottom + size_t(Info.output_height - 1 - (First + I)) * RowBytes;
    jpeg_read_scanlines(&Info, Rows, Wanted);
  }
  jpeg_finish_decompress(&Info);
  if (Info.err->num_warnings > 0) Result.Damage = Warning[0] ? Warning : "the data is corrupt";
  jpeg_destroy_decompress(&Info);
  return TStage::Decoded;
}

}  // namespace

TJpegResult DecodeJpeg(const uint8_t* Data, size_t Size, const TImageLimits& Limits) {
  TJpegResult Result;
  // An empty stream has no header to read; it fails as a decode.
  if (Size == 0) {
    Result.Failure = TJpegFailure::Decode;
    Result.Reason = "the file is empty";
    return Result;
  }
  const TStage Stage = RunDecoder(Data, Size, Limits, Result);
  if (Result.Failure == TJpegFailure::None) {
    if (Stage == TStage::Header) {
      Result.Failure = TJpegFailure::Header;
    } else if (Stage == TStage::Checked) {
      Result.Failure = TJpegFailure::Decode;
    }
  }
  if (Result.Failure != TJpegFailure::None) Result.Image = TDecodedImage();
  return Result;
}
