// The error raised by the platform and passed on by the loaders that do not report their
// own failures (the audio player, the bitmap decoder, the text reader, context creation,
// a TGA that cannot be read, a JPEG that fails to decode). Start-up shows its text.
#pragma once

#include <stdexcept>
#include <string>

class EOrreryError : public std::runtime_error {
 public:
  explicit EOrreryError(const std::string& Text) : std::runtime_error(Text) {}
};
