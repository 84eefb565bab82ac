// The largest picture a texture reader decodes. Every reader checks the sides its file
// claims against these limits before it allocates anything, so that no file, however
// small, makes the program hold more than the picture a texture can take.
//
// The limits: neither side above the largest texture side of the current GL context
// (GL_MAX_TEXTURE_SIZE), or above FixedMaxTextureSide when no context is current (decoding
// without GL: the fuzzers, tests, tools); and, whatever the sides, no more than
// MaxDecodedPixels pixels (64 MB as RGBA), nor more than the square of the side limit.
#pragma once

#include <cstdint>
#include <string>

// The largest texture side that desktop GL drivers commonly accept.
constexpr uint32_t FixedMaxTextureSide = 16384;
// 4096 x 4096: a decoded picture of at most 64 MB (RGBA), the GL copy and its mipmaps about
// as much again.
constexpr uint64_t MaxDecodedPixels = uint64_t(4096) * 4096;

struct TImageLimits {
  uint32_t MaxSide = FixedMaxTextureSide;
  uint64_t MaxPixels = MaxDecodedPixels;
};

// The limits for a largest texture side of MaxSide (clamped to what the upload's 16-bit
// sides can carry); a MaxSide of 0 or less means no context: FixedMaxTextureSide.
TImageLimits ImageLimitsForSide(int64_t MaxSide);

// Why a picture of Width x Height is refused under Limits, naming the limit it passes; ""
// when it is within them.
std::string PictureBeyondLimits(uint64_t Width, uint64_t Height, const TImageLimits& Limits);
