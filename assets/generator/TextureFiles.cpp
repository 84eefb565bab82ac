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
  // The room's pictures stay at 512 or below: the room's display list keeps their mipmap
  // chains and replays them on every scene draw.
  const TTextureFile Files[] = {
      {"sun.tga", 1024, 512, TFormat::Tga, PaintSun},
      {"mercury.bmp", 512, 256, TFormat::Bmp24, PaintMercury},
      {"venus.jpg", 512, 256, TFormat::Jpeg, PaintVenus},
      {"earth.jpg", 1024, 512, TFormat::Jpeg, PaintEarth},
      {"moon.bmp", 512, 256, TFormat::Bmp24, PaintMoon},
      {"mars.jpg", 512, 256, TFormat::Jpeg, PaintMars},
      {"jupiter.jpg", 1024, 512, TFormat::Jpeg, PaintJupiter},
      {"saturn.tga", 512, 256, TFormat::TgaRunLength, PaintSaturn},
      {"saturnrings.tga", 512, 256, TFormat::Tga, PaintSaturnRings},
      {"uranus.tga", 512, 256, TFormat::TgaRunLength, PaintUranus},
      {"neptune.tga", 512, 256, TFormat::TgaRunLength, PaintNeptune},
      {"wood.jpg", 512, 512, TFormat::Jpeg, PaintWood},
      {"mirrorframe.bmp", 256, 256, TFormat::Bmp24, PaintGilt},
      {"porcelain.tga", 512, 512, TFormat::Tga, PaintPorcelain},
      {"wallpaper.bmp", 512, 512, TFormat::Bmp24, PaintWallpaper},
      {"parkety.bmp", 512, 512, TFormat::Bmp24, PaintParquet},
  };
  for (const TTextureFile& File : Files) Write(Dir + "/" + File.Name, File.Paint(File.Width, File.Height), File.Format);
}
