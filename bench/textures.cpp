// Decoding speed of the texture readers on 2048 x 2048 pictures, against Debian's stb_image
// and, for JPEG, libjpeg-turbo used bare (decode to RGB rows, nothing else). The GL upload
// (UploadPicture: level 0 and its mipmap chain) is timed apart. Prints the median of several rounds.
//
//   bench_textures [ROUNDS]      (default 15; the upload needs a display or SDL_VIDEODRIVER=offscreen)
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"
#include "bench/BenchUsage.h"
#include "platform/HiddenGLContext.h"
#include "platform/MonotonicClock.h"
#include "render/gl1/PictureUpload.h"
#include "image/BmpReader.h"
#include "image/JpegReader.h"
#include "image/Textures.h"
#include "image/TgaReader.h"

namespace {

constexpr int Side = 2048;

// A photo-like picture: smooth shading, a few hard edges, fine texture and sensor noise, so
// that neither JPEG nor run-length coding finds it unusually easy.
std::vector<uint8_t> PhotoLikePicture() {
  std::vector<uint8_t> P(size_t(Side) * Side * 3);
  uint32_t Seed = 12345;
  auto Noise = [&Seed] {
    Seed = Seed * 1664525u + 1013904223u;
    return int(Seed >> 28) - 8;
  };
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Side; ++X) {
      const double U = X / double(Side), V = Y / double(Side);
      const double Sky = 0.5 + 0.5 * std::sin(U * 7.0 + V * 3.0);
      const bool Hill = V > 0.55 + 0.1 * std::sin(U * 11.0);
      const double Grain = 0.5 + 0.5 * std::sin(X * 0.9) * std::cos(Y * 0.7);
      const double Base = Hill ? 60 + 80 * Grain : 120 + 110 * Sky;
      uint8_t* Pixel = &P[(size_t(Y) * Side + X) * 3];
      const int R = int(Base * (Hill ? 0.6 : 0.8)) + Noise();
      const int G = int(Base * (Hill ? 0.9 : 0.85)) + Noise();
      const int B = int(Base * (Hill ? 0.4 : 1.0)) + Noise();
      Pixel[0] = uint8_t(std::clamp(R, 0, 255));
      Pixel[1] = uint8_t(std::clamp(G, 0, 255));
      Pixel[2] = uint8_t(std::clamp(B, 0, 255));
    }
  return P;
}

// Runs every piece of work once per round (after one round to warm up) and returns each
// one's median time.
std::vector<double> MedianMilliseconds(int Runs, const std::vector<std::function<void()>>& Work) {
  std::vector<std::vector<double>> Times(Work.size());
  for (const auto& Piece : Work) Piece();
  for (int I = 0; I < Runs; ++I)
    for (size_t W = 0; W < Work.size(); ++W) {
      const TInstant Start = MonotonicNow();
      Work[W]();
      Times[W].push_back(MsSince(Start));
    }
  std::vector<double> Medians;
  for (auto& T : Times) {
    std::sort(T.begin(), T.end());
    Medians.push_back(T[T.size() / 2]);
  }
  return Medians;
}

void Check(bool Good, const char* What) {
  if (!Good) {
    std::fprintf(stderr, "bench_textures: %s failed\n", What);
    std::exit(1);
  }
}

struct TBareError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

// libjpeg-turbo on its own: the JPEG decoded to RGB rows top-down, default settings, into a
// buffer that is not cleared first (as our readers').
bool DecodeBareLibjpeg(const std::vector<uint8_t>& Bytes, TPixelBuffer& Rgb, J_COLOR_SPACE Space = JCS_RGB) {
  jpeg_decompress_struct Info;
  TBareError Error;
  Info.err = jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = [](j_common_ptr I) { std::longjmp(reinterpret_cast<TBareError*>(I->err)->Jump, 1); };
  if (setjmp(Error.Jump)) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  jpeg_create_decompress(&Info);
  jpeg_mem_src(&Info, Bytes.data(), Bytes.size());
  jpeg_read_header(&Info, TRUE);
  Info.out_color_space = Space;
  jpeg_start_decompress(&Info);
  const size_t RowBytes = size_t(Info.output_width) * Info.output_components;
  Rgb.resize(RowBytes * Info.output_height);
  while (Info.output_scanline < Info.output_height) {
    JSAMPROW Row = Rgb.data() + Info.output_scanline * RowBytes;
    jpeg_read_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  return true;
}

void StbDecode(const std::vector<uint8_t>& Bytes) {
  int W = 0, H = 0, N = 0;
  stbi_uc* Pixels = stbi_load_from_memory(Bytes.data(), int(Bytes.size()), &W, &H, &N, 0);
  Check(Pixels && W == Side && H == Side, "stb_image");
  stbi_image_free(Pixels);
}

}  // namespace

int main(int argc, char** argv) {
  HandleBenchHelp(argc, argv,
                  "usage: bench_textures [ROUNDS]\n"
                  "Times the BMP, JPEG and TGA readers on 2048 x 2048 pictures against Debian's\n"
                  "stb_image and bare libjpeg-turbo, and the GL upload apart; the median of ROUNDS\n"
                  "rounds (default 15). The upload needs a display or SDL_VIDEODRIVER=offscreen.\n");
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::vector<uint8_t> Picture = PhotoLikePicture();
  const std::vector<uint8_t> Jpeg = EncodeJpeg(Side, Side, 3, Picture.data(), {90, false, false});
  const std::vector<uint8_t> Bmp = EncodeBmp24(Side, Side, Picture.data());
  const std::vector<uint8_t> Tga = EncodeTga(Side, Side, 3, Picture.data(), {true, TTgaOrigin::BottomLeft});
  std::printf("2048x2048 photo-like picture; JPEG q90 4:2:0 %zu bytes, BMP 24-bit %zu bytes, TGA run-length 24-bit %zu bytes\n",
              Jpeg.size(), Bmp.size(), Tga.size());
  std::printf("decode from memory into a new buffer; median of %d rounds, each round running every decoder once\n\n", Runs);

  TDecodedImage JpegImage, BmpImage, TgaImage;
  // The decoders take turns within each round, so that a busy machine slows them alike.
  const std::vector<std::function<void()>> Work = {
      [&] {
        TJpegResult R = DecodeJpeg(Jpeg.data(), Jpeg.size());
        Check(R.Failure == TJpegFailure::None, "DecodeJpeg");
        JpegImage = std::move(R.Image);
      },
      [&] {
        TPixelBuffer Rgb;  // no clearing, as ours
        Check(DecodeBareLibjpeg(Jpeg, Rgb), "bare libjpeg");
      },
      [&] { StbDecode(Jpeg); },
      [&] {
        TBmpResult R = DecodeBmp(Bmp.data(), Bmp.size());
        Check(R.Failure == TBmpFailure::None, "DecodeBmp");
        BmpImage = std::move(R.Image);
      },
      [&] { StbDecode(Bmp); },
      [&] {
        TTgaResult R = DecodeTga(Tga.data(), Tga.size());
        Check(R.Failure == TTgaFailure::None, "DecodeTga");
        TgaImage = std::move(R.Image);
      },
      [&] { StbDecode(Tga); },
      [&] {
        TPixelBuffer Rgba;
        Check(DecodeBareLibjpeg(Jpeg, Rgba, JCS_EXT_RGBA), "bare libjpeg to RGBA");
      },
  };
  const std::vector<double> Ms = MedianMilliseconds(Runs, Work);
  const double OursJpeg = Ms[0], BareJpeg = Ms[1], StbJpeg = Ms[2], OursBmp = Ms[3], StbBmp = Ms[4], OursTga = Ms[5],
               StbTga = Ms[6], BareJpegRgba = Ms[7];

  std::printf("%-6s %12s %12s %16s %14s %18s\n", "format", "ours ms", "stb ms", "libjpeg-turbo ms", "ours / stb", "ours / libjpeg");
  std::printf("%-6s %12.2f %12.2f %16.2f %14.3f %18.3f\n", "JPEG", OursJpeg, StbJpeg, BareJpeg, OursJpeg / StbJpeg, OursJpeg / BareJpeg);
  std::printf("%-6s %12.2f %12.2f %16s %14.3f %18s\n", "BMP", OursBmp, StbBmp, "-", OursBmp / StbBmp, "-");
  std::printf("%-6s %12.2f %12.2f %16s %14.3f %18s\n", "TGA", OursTga, StbTga, "-", OursTga / StbTga, "-");
  // How much of the JPEG difference is the texture layout's fourth byte.
  std::printf("bare libjpeg-turbo to RGBA rows: %.2f ms; ours / that %.3f\n", BareJpegRgba, OursJpeg / BareJpegRgba);

  // The upload, apart: UploadPicture with its whole mipmap chain, on the machine's GL.
  try {
    THiddenGLContext Context;
    std::vector<std::function<void()>> Uploads;
    for (TDecodedImage* Image : {&JpegImage, &BmpImage, &TgaImage})
      Uploads.push_back([Image] {
        GLuint Texture = UploadPicture(*Image);
        GL.glFinish();
        GL.glDeleteTextures(1, &Texture);
      });
    const int UploadRuns = std::max(1, Runs / 3);
    const std::vector<double> Up = MedianMilliseconds(UploadRuns, Uploads);
    std::printf("\nupload (UploadPicture, median of %d): JPEG picture (RGBA) %.2f ms, BMP picture (RGB) %.2f ms, "
                "TGA picture (RGB) %.2f ms\n", UploadRuns, Up[0], Up[1], Up[2]);
  } catch (const std::exception& Error) {
    std::printf("\nupload not timed: %s\n", Error.what());
  }
  return 0;
}
