// The scene's memory budget for pictures. A texture or room image larger than the scene can
// show costs memory and nothing else: decoded, uploaded and mipmapped, a 4096 x 4096 picture
// holds about 85 MB in the GL driver, and the scene loads sixteen of them. So every picture
// with a side above SceneTextureSide is halved at load, as often as it takes (each texel the
// average of a 2 x 2 block, as the mipmap chain's next level would be), and a note on standard
// error says so. 2048 keeps every texel a 1920 x 1080 frame can show of a picture that fills
// it; sixteen pictures at that size stay under 400 MB in the driver, and no data folder of
// files the readers accept takes the program past 1 GB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int SceneTextureSide = 2048;

// How many halvings bring Width x Height within SceneTextureSide (0 when it is).
int HalvingsToFit(int Width, int Height);

// Halves a picture of Width x Height pixels of Channels bytes, rows RowStride bytes apart,
// in place: the result has (Width / 2) x (Height / 2) pixels (at least 1 x 1), rows packed,
// each pixel the average of its 2 x 2 block (an odd side's last row or column is dropped).
// The row order is kept. Width and Height become the new sides.
void HalvePicture(uint8_t* Pixels, int& Width, int& Height, size_t RowStride, int Channels);

// The note for a picture scaled down at load: "orrery: \"NAME\" is 4096 x 4096 pixels, more
// than the scene shows: scaled down to 2048 x 2048 at load".
void NotePictureScaled(const std::string& Name, int Width, int Height, int NewWidth, int NewHeight);
