/*
 * Encodes packed 8-bit pixels as PNG or JPEG files in memory. Both encoders check their arguments
 * first, let the library write into a memory block and return the bytes as a vector. JPEG takes
 * two layers: EncodeRaw makes the libjpeg calls and reports failure as false with a message, and
 * EncodeJpeg, outside the reach of the jump, turns that into an exception.
 */
#include "platform/ImageEncoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them
#include <png.h>

#include "platform/JpegErrorExit.h"

std::vector<uint8_t> EncodePng(int Width, int Height, int Channels, const uint8_t* PixelsTopDown) {
  if (Channels != 3 && Channels != 4) throw std::invalid_argument("PNG: 3 or 4 channels");
  if (Width < 1 || Width > 65535 || Height < 1 || Height > 65535)
    throw std::invalid_argument("PNG: sides from 1 to 65535");
  png_image Png;
  std::memset(&Png, 0, sizeof Png);
  Png.version = PNG_IMAGE_VERSION;
  Png.width = static_cast<png_uint_32>(Width);
  Png.height = static_cast<png_uint_32>(Height);
  Png.format = Channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Asked once for the size, then written into a buffer of that size.
  png_alloc_size_t Size = 0;
  // With no buffer given, libpng only works out the size. The row stride of 0 means rows packed
  // back to back.
  if (!png_image_write_to_memory(&Png, nullptr, &Size, 0, PixelsTopDown, 0, nullptr))
    throw std::runtime_error(std::string("PNG: ") + Png.message);
  std::vector<uint8_t> Bytes(Size);
  if (!png_image_write_to_memory(&Png, Bytes.data(), &Size, 0, PixelsTopDown, 0, nullptr))
    throw std::runtime_error(std::string("PNG: ") + Png.message);
  // The second call leaves in Size the number of bytes written, which the vector must match.
  Bytes.resize(Size);
  return Bytes;
}

namespace {

// Encodes into a malloc'ed block; no C++ object with a destructor lives in this frame, so
// JpegErrorExit's longjmp may leave it.
bool EncodeRaw(int Width, int Height, int Channels, const uint8_t* Pixels,
               const TJpegOptions& Options, unsigned char** Block, unsigned long* Size,
               char* Message) {
  jpeg_compress_struct Info;
  TJpegError Error;
  Info.err = jpeg_std_error(&Error.Manager);
  // Set before jpeg_create_compress, which can itself report an error.
  Error.Manager.error_exit = JpegErrorExit;
  Error.Message[0] = 0;
  // Returns 0 when first called and 1 when JpegErrorExit jumps back here. The message is copied
  // out because Error ends with this frame.
  if (setjmp(Error.Jump)) {
    jpeg_destroy_compress(&Info);
    std::snprintf(Message, JMSG_LENGTH_MAX, "%s", Error.Message);
    return false;
  }
  jpeg_create_compress(&Info);
  jpeg_mem_dest(&Info, Block, Size);
  Info.image_width = static_cast<JDIMENSION>(Width);
  Info.image_height = static_cast<JDIMENSION>(Height);
  Info.input_components = Channels;
  Info.in_color_space = Channels == 3 ? JCS_RGB : Channels == 4 ? JCS_CMYK : JCS_GRAYSCALE;
  // Reads the input colour space, so that is set above; it also resets the other parameters, so
  // quality, sampling and progression must come after it.
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, Options.Quality, TRUE);
  // For colour the defaults sample the first component 2 x 2 against 1 x 1 for the others; equal
  // factors keep the chroma at full size.
  if (Options.FullChroma && Channels == 3) {
    for (int C = 0; C < 3; ++C) {
      Info.comp_info[C].h_samp_factor = 1;
      Info.comp_info[C].v_samp_factor = 1;
    }
  }
  if (Options.Progressive) jpeg_simple_progression(&Info);
  jpeg_start_compress(&Info, TRUE);
  const size_t RowBytes = size_t(Width) * size_t(Channels);
  // jpeg_write_scanlines advances next_scanline, which also picks the row: at Width 10 with 3
  // channels, row 2 starts at byte 60.
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row = const_cast<JSAMPROW>(Pixels + size_t(Info.next_scanline) * RowBytes);
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  jpeg_destroy_compress(&Info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int Width, int Height, int Channels, const uint8_t* PixelsTopDown,
                                const TJpegOptions& Options) {
  if (Channels != 1 && Channels != 3 && Channels != 4)
    throw std::invalid_argument("EncodeJpeg: 1, 3 or 4 channels");
  if (Width < 1 || Height < 1 || Width > 65500 || Height > 65500)
    throw std::invalid_argument("EncodeJpeg: sides must be 1 to 65500");
  if (Options.Quality < 1 || Options.Quality > 100)
    throw std::invalid_argument("EncodeJpeg: quality must be 1 to 100");

  // A null block makes jpeg_mem_dest allocate one with malloc, hence std::free below rather than
  // delete.
  unsigned char* Block = nullptr;
  unsigned long Size = 0;
  char Message[JMSG_LENGTH_MAX];
  const bool Done = EncodeRaw(Width, Height, Channels, PixelsTopDown, Options, &Block, &Size, Message);
  std::vector<uint8_t> Out;
  if (Done) Out.assign(Block, Block + Size);
  std::free(Block);
  if (!Done) throw std::runtime_error(std::string("EncodeJpeg: ") + Message);
  return Out;
}
