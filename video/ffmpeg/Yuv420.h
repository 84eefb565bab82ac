// RGB frames to the video's YUV 4:2:0: BT.709's matrix in limited range (Y 16 to 235, Cb and Cr 16 to
// 240), the colour of each 2 x 2 block the mean of its four pixels (sited at the block's
// centre). The frames arrive as GL reads them, bottom row first; the planes are written top
// row first.
//
// It does what swscale did here (which converted with BT.601's matrix), with the same
// box-averaged colour, in about half its time: at 1280 x 720 this runs on the encoder's thread once every 30 ms frame,
// beside the rasteriser, so every millisecond it takes is one the frames wait for.
#pragma once

#include <cstdint>

struct TYuv420Planes {
  uint8_t* Y;
  int YStride;
  uint8_t* U;  // Cb
  int UStride;
  uint8_t* V;  // Cr
  int VStride;
};

// Width x Height RGB pixels (3 bytes each, rows packed, bottom row first) into Out. Width and
// Height are even.
void ConvertRgbToYuv420(const uint8_t* BottomUpRgb, int Width, int Height, const TYuv420Planes& Out);
