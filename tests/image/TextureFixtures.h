// Small helpers the texture tests share: pictures with telling pixels, hand-made headers,
// and reading a texture back from GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/writers/LittleEndian.h"
#include "platform/GLEntryPoints.h"

// A picture whose every pixel differs from its neighbours in each channel, so that a flip,
// a mirror, a channel swap or a row out of step shows. Rows top-down.
std::vector<uint8_t> TellingPicture(int Width, int Height, int Channels);

// The same picture with its rows in the opposite order (top-down <-> bottom-up).
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& Pixels, int Width, int Height, int Channels);

// Level 0 of Texture, read back with glGetTexImage in Format (GL_RGB or GL_RGBA), rows
// packed (pack alignment 1), bottom row first as GL keeps it.
std::vector<uint8_t> ReadBackTexture(GLuint Texture, GLenum Format, int* Width = nullptr, int* Height = nullptr);

// A TGA header with the given fields (little-endian sizes) and nothing after it.
std::vector<uint8_t> TgaHeader(uint8_t ImageType, int Width, int Height, uint8_t Depth,
                               uint8_t ColourMapType = 0, uint8_t IdLength = 0, uint8_t Descriptor = 0);

void Append(std::vector<uint8_t>& Bytes, const std::vector<uint8_t>& More);
