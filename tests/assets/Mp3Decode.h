// Decoding an MP3 file the way the program plays it, through SDL2_mixer, for the music tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TDecodedAudio {
  int SampleRate = 0;
  std::vector<int16_t> Left, Right;
  double Seconds() const { return SampleRate ? static_cast<double>(Left.size()) / SampleRate : 0; }
};

// The whole file as 16-bit stereo at 44.1 kHz (SDL_mixer converts to the device's format,
// opened here as exactly that, on the dummy driver). Throws std::runtime_error with
// SDL_mixer's message when the file cannot be decoded.
TDecodedAudio DecodeMp3(const std::string& FileName);
// SDL_mixer's own idea of the music's length in seconds (Mix_MusicDuration), or a negative
// value when it cannot tell.
double Mp3Duration(const std::string& FileName);
