/*
 * Builds test pictures and TGA headers as plain byte vectors and reads textures back from GL in
 * the same packed layout, so that a test can compare the two directly. Pictures are made top row
 * first while GL returns the bottom row first, so FlipRows stands between them. Reading back needs
 * a current GL context and leaves the texture bound.
 */
#include "tests/image/TextureFixtures.h"

std::vector<uint8_t> TellingPicture(int Width, int Height, int Channels) {
  std::vector<uint8_t> P(size_t(Width) * Height * Channels);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      uint8_t* Pixel = &P[(size_t(Y) * Width + X) * Channels];
      // Values wrap modulo 256; at X 2, Y 1 the first channel is 2 * 29 + 3 + 1 = 62.
      Pixel[0] = static_cast<uint8_t>(X * 29 + Y * 3 + 1);
      if (Channels > 1) Pixel[1] = static_cast<uint8_t>(Y * 41 + X * 5 + 2);
      if (Channels > 2) Pixel[2] = static_cast<uint8_t>((X + 1) * (Y + 2) * 7);
      if (Channels > 3) Pixel[3] = static_cast<uint8_t>(255 - X * 13 - Y);
    }
  return P;
}

std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& Pixels, int Width, int Height, int Channels) {
  std::vector<uint8_t> Out(Pixels.size());
  const size_t Row = size_t(Width) * Channels;
  for (int Y = 0; Y < Height; ++Y)
    std::copy(Pixels.begin() + Y * Row, Pixels.begin() + (Y + 1) * Row, Out.begin() + (Height - 1 - Y) * Row);
  return Out;
}

std::vector<uint8_t> ReadBackTexture(GLuint Texture, GLenum Format, int* Width, int* Height) {
  GL.glBindTexture(GL_TEXTURE_2D, Texture);
  GLint W = 0, H = 0;
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &W);
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &H);
  if (Width) *Width = W;
  if (Height) *Height = H;
  std::vector<uint8_t> Pixels(size_t(W) * H * (Format == GL_RGBA ? 4 : 3));
  GLint Alignment = 4;
  GL.glGetIntegerv(GL_PACK_ALIGNMENT, &Alignment);
  // With an alignment of 4, RGB rows whose length is no multiple of 4 would be padded and overrun
  // the vector.
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(GL_TEXTURE_2D, 0, Format, GL_UNSIGNED_BYTE, Pixels.data());
  GL.glPixelStorei(GL_PACK_ALIGNMENT, Alignment);
  return Pixels;
}

std::vector<uint8_t> TgaHeader(uint8_t ImageType, int Width, int Height, uint8_t Depth,
                               uint8_t ColourMapType, uint8_t IdLength, uint8_t Descriptor) {
  std::vector<uint8_t> H(18, 0);
  H[0] = IdLength;
  H[1] = ColourMapType;
  H[2] = ImageType;
  // Bytes 3 to 11, the colour map fields and the picture's origin, stay zero.
  PutLittle16(H, 12, static_cast<uint32_t>(Width));
  PutLittle16(H, 14, static_cast<uint32_t>(Height));
  H[16] = Depth;
  H[17] = Descriptor;
  return H;
}

void Append(std::vector<uint8_t>& Bytes, const std::vector<uint8_t>& More) {
  Bytes.insert(Bytes.end(), More.begin(), More.end());
}
