// The scene's pictures: every texture the models name, and the room's wallpaper and parquet.
#pragma once

#include <string>

#include "assets/generator/Image.h"

// Sphere maps (equirectangular, north at the top, u = 0.5 on the side the body turns to
// what it circles).
TImage PaintSun(int Width, int Height);
TImage PaintMercury(int Width, int Height);
TImage PaintVenus(int Width, int Height);
TImage PaintEarth(int Width, int Height);
TImage PaintMoon(int Width, int Height);
TImage PaintMars(int Width, int Height);
TImage PaintJupiter(int Width, int Height);
TImage PaintSaturn(int Width, int Height);
TImage PaintUranus(int Width, int Height);
TImage PaintNeptune(int Width, int Height);
// u across the ring from its inner edge; alpha is the ring's density.
TImage PaintSaturnRings(int Width, int Height);

// Pictures that tile seamlessly.
TImage PaintWood(int Width, int Height);
TImage PaintGilt(int Width, int Height);
TImage PaintPorcelain(int Width, int Height);
TImage PaintWallpaper(int Width, int Height);
TImage PaintParquet(int Width, int Height);

// Paints every picture and writes it in its file's format into Dir.
void WriteTextures(const std::string& Dir);
