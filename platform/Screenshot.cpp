/*
 * Moves pictures between the GL read buffer, memory and image files. Pixels are held as packed RGB
 * with the top row first, so the result of ReadBackBuffer can go straight to WritePicture or
 * WritePng. Both check the pixel count, encode the whole file in memory and pass the bytes to
 * WriteOutputFile. ReadPng goes the other way, through libpng's simplified API.
 */
#include "platform/Screenshot.h"

#include <png.h>

#include <cstring>
#include <exception>

#include "platform/Errors.h"
#include "platform/FileNameExtension.h"
#include "platform/GLEntryPoints.h"
#include "platform/ImageEncoders.h"
#include "platform/OutputFile.h"

TRgbImage ReadBackBuffer(int Width, int Height) {
  TRgbImage Image;
  // No area gives an empty image, which CheckImage refuses if it is written later.
  if (Width <= 0 || Height <= 0) return Image;
  Image.Width = Width;
  Image.Height = Height;
  const size_t Row = static_cast<size_t>(Width) * 3;
  std::vector<uint8_t> BottomUp(Row * static_cast<size_t>(Height));
  GLint Alignment = 4;
  GL.glGetIntegerv(GL_PACK_ALIGNMENT, &Alignment);
  // Rows must come without padding: at an alignment of 4, a row 3 pixels wide would take 12 bytes
  // instead of 9 and the read would run past BottomUp. The caller's alignment is put back
  // afterwards.
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, BottomUp.data());
  GL.glPixelStorei(GL_PACK_ALIGNMENT, Alignment);
  // GL's rows run bottom-up; images run top-down.
  Image.Pixels.resize(BottomUp.size());
  for (int Y = 0; Y < Height; ++Y)
    std::memcpy(&Image.Pixels[static_cast<size_t>(Y) * Row],
                &BottomUp[static_cast<size_t>(Height - 1 - Y) * Row], Row);
  return Image;
}

namespace {

bool IsJpegFileName(const std::string& FileName) {
  const std::string Extension = LowerCaseExtension(FileName);
  return Extension == ".jpg" || Extension == ".jpeg";
}

void CheckImage(const std::string& FileName, const TRgbImage& Image) {
  // The encoders get a bare pointer and the sides, so a short Pixels would be read past its end.
  if (Image.Width <= 0 || Image.Height <= 0 ||
      Image.Pixels.size() < static_cast<size_t>(Image.Width) * Image.Height * 3)
    throw EOrreryError("Cannot write \"" + FileName + "\": the image is empty");
}

// The encoders' own failures (a side beyond what the format holds) as the program's error.
template <typename TEncode>
std::vector<uint8_t> Encoded(const std::string& FileName, TEncode Encode) {
  // Only the encoding runs inside this try; errors from WriteOutputFile already name the file and
  // pass through unwrapped.
  try {
    return Encode();
  } catch (const std::exception& Error) {
    throw EOrreryError("Cannot write \"" + FileName + "\": " + Error.what());
  }
}

}  // namespace

bool IsPictureFileName(const std::string& FileName) {
  return LowerCaseExtension(FileName) == ".png" || IsJpegFileName(FileName);
}

std::string PictureFileTypes() { return ".png, .jpg or .jpeg"; }

void WritePicture(const std::string& FileName, const TRgbImage& Image) {
  if (!IsJpegFileName(FileName)) return WritePng(FileName, Image);
  CheckImage(FileName, Image);
  // Rendered pictures have sharp coloured edges: the colour is kept at full size.
  TJpegOptions Options;
  Options.Quality = 95;
  Options.FullChroma = true;
  const std::vector<uint8_t> Bytes = Encoded(FileName, [&] {
    return EncodeJpeg(Image.Width, Image.Height, 3, Image.Pixels.data(), Options);
  });
  WriteOutputFile(FileName, Bytes.data(), Bytes.size());
}

void WritePng(const std::string& FileName, const TRgbImage& Image) {
  CheckImage(FileName, Image);
  // Encoded in memory and written by the program itself: libpng's own file writer removes
  // the file it was given when a write fails, even a device that stood there.
  const std::vector<uint8_t> Bytes =
      Encoded(FileName, [&] { return EncodePng(Image.Width, Image.Height, 3, Image.Pixels.data()); });
  WriteOutputFile(FileName, Bytes.data(), Bytes.size());
}

TRgbImage ReadPng(const std::string& FileName) {
  png_image Png;
  std::memset(&Png, 0, sizeof Png);
  Png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&Png, FileName.c_str()))
    throw EOrreryError("Cannot read \"" + FileName + "\": " + Png.message);
  // Set between the two libpng calls: PNG_IMAGE_SIZE below depends on the format, and the second
  // call converts to it.
  Png.format = PNG_FORMAT_RGB;
  TRgbImage Image;
  Image.Width = static_cast<int>(Png.width);
  Image.Height = static_cast<int>(Png.height);
  Image.Pixels.resize(PNG_IMAGE_SIZE(Png));
  if (!png_image_finish_read(&Png, nullptr, Image.Pixels.data(), 0, nullptr)) {
    // The reason is copied out before the image is released, and the release comes before the
    // throw, which would otherwise leak libpng's read state.
    const std::string Reason = Png.message;
    png_image_free(&Png);
    throw EOrreryError("Cannot read \"" + FileName + "\": " + Reason);
  }
  return Image;
}
