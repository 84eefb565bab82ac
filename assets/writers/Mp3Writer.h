// MP3 encoding through Debian's LAME library: 16-bit PCM in, an MP3 file or byte block out.
// Used by the asset generator for the music and by tests for their small fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPcmStereo {
  int SampleRate = 44100;
  std::vector<int16_t> Left;
  std::vector<int16_t> Right;  // as long as Left
};

// Encodes at a constant bit rate (kbit/s). Throws std::runtime_error when LAME refuses.
std::vector<uint8_t> EncodeMp3(const TPcmStereo& Pcm, int BitRate = 160);
// EncodeMp3, then writes the bytes to Path. Throws std::runtime_error naming Path on failure.
void WriteMp3File(const std::string& Path, const TPcmStereo& Pcm, int BitRate = 160);

// A plain tone with short fades, for placeholders and test fixtures.
TPcmStereo MakeTone(double Seconds, double Frequency, int SampleRate = 44100);
