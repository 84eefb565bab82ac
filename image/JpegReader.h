// JPEG files through libjpeg-turbo, bytes in, pixels out (no GL, no files): the reading half
// of `LoadJPGTexture`.
//
// Delivers 4 channels (red, green, blue, alpha 255), rows bottom-up, at full size; a
// greyscale picture gives equal red, green and blue. libjpeg's fatal errors never end the
// process: they come back here as a failure with libjpeg's own message.
//
// Hostile files: a picture beyond the limits of image/ImageLimits.h is refused from its
// header, before anything is allocated; a progressive file may spend no more than
// MaxJpegScans scans on its picture (each scan is a pass over the whole picture), as
// libjpeg-turbo's own tools allow a limit on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/DecodedImage.h"
#include "image/ImageLimits.h"

enum class TJpegFailure {
  None,
  Header,       // no JPEG header could be read
  ColourSpace,  // CMYK or YCCK: not loaded
  Unsupported,  // sides beyond the limits or that the data cannot hold, too many scans: see Reason
  Decode,       // the picture failed to decode after its header was read (also an empty file)
};

struct TJpegResult {
  TJpegFailure Failure = TJpegFailure::None;
  std::string Reason;     // libjpeg's message, or what is unsupported
  TDecodedImage Image;    // 4 channels, when Failure is None
  // With Failure None: "" for a sound file, else libjpeg's first warning about its data
  // ("Premature end of JPEG file" for a file cut short). The picture holds what decoded
  // (libjpeg fills what it could not read with grey); the file is damaged all the same.
  std::string Damage;
};

// Real progressive files use about ten scans; a hundred leaves ample room.
constexpr int MaxJpegScans = 100;

TJpegResult DecodeJpeg(const uint8_t* Data, size_t Size, const TImageLimits& Limits = TImageLimits());
