// Which picture goes to which file, at what size and in what format. Between them the files
// use every reader the program has: JPEG, 24-bit BMP, run-length TGA and 32-bit TGA.
#include <functional>
#include <string>

#include "assets/generator/Textures.h"
#include "assets/writers/BmpWriter.h"
#include "assets/writers/JpegWriter.h"
#include "assets/writers/TgaWriter.h"

namespace {

enum class TFormat { Jpeg, Bmp24, TgaRunLength, Tga };

struct TTextureFile {
  const char* Name;
  int Width, Height;
  TFormat Format;
  std::function<TImage(int, int)> Paint;
};

void Write(const std::string& Path, const TImage& Image, TFormat Format) {
  switch (Format) {
    case TFormat::Jpeg: {
      TJpegOptions Options;
      Options.Quality = 92;
      WriteJpegFile(Path, Image.Width, Image.Height, Image.Channels, Image.Pixels.data(), Options);
      break;
    }
    case TFormat::Bmp24:
      WriteBmp24File(Path, Image.Width, Image.Height, Image.Pixels.data());
      break;
    case TFormat::TgaRunLength:
    case TFormat::Tga: {
      TTgaOptions Options;
      Options.RunLength = Format == TFormat::TgaRunLength;
      WriteTgaFile(Path, Image.Width, Image.Height, Image.Channels, Image.Pixels.data(), Options);
      break;
    }
  }
}

}  // namespace

void WriteTextures(const std::string& Dir) {
  // Sizes for how the tour shows each picture at 1920 x 1080. Every picture is minified
  // through its mipmap chain, so a level the tour never reaches costs start-up time and
  // memory for nothing: halving the planets' maps and the table's, teapots' and frame's
  // changes no frame of the tour by more than the rounding of a level (54 dB and more against
  // the larger pictures, frames 1 to 3751 in steps of 250), while halving the sun's or the
  // room's blurs what the tour shows close up (the room's down to 29 dB at the first frame).
  const TTextureFile Files[] = {
      {"sun.tga", 1024, 512, TFormat::Tga, PaintSun},
      {"mercury.bmp", 256, 128, TFormat::Bmp24, PaintMercury},
      {"venus.jpg", 256, 128, TFormat::Jpeg, PaintVenus},
      {"earth.jpg", 512, 256, TFormat::Jpeg, PaintEarth},
      {"moon.bmp", 256, 128, TFormat::Bmp24, PaintMoon},
      {"mars.jpg", 256, 128, TFormat::Jpeg, PaintMars},
      {"jupiter.jpg", 512, 256, TFormat::Jpeg, PaintJupiter},
      {"saturn.tga", 256, 128, TFormat::TgaRunLength, PaintSaturn},
      {"saturnrings.tga", 256, 128, TFormat::Tga, PaintSaturnRings},
      {"uranus.tga", 256, 128, TFormat::TgaRunLength, PaintUranus},
      {"neptune.tga", 256, 128, TFormat::TgaRunLength, PaintNeptune},
      {"wood.jpg", 256, 256, TFormat::Jpeg, PaintWood},
      {"mirrorframe.bmp", 128, 128, TFormat::Bmp24, PaintGilt},
      {"porcelain.tga", 256, 256, TFormat::Tga, PaintPorcelain},
      {"wallpaper.bmp", 512, 512, TFormat::Bmp24, PaintWallpaper},
      {"parkety.bmp", 512, 512, TFormat::Bmp24, PaintParquet},
  };
  for (const TTextureFile& File : Files) Write(Dir + "/" + File.Name, File.Paint(File.Width, File.Height), File.Format);
}
