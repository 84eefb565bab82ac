/*
 * Turns 16-bit stereo samples into a constant-bit-rate MP3 through LAME, in memory, and can save
 * the result. Encoding configures one LAME handle, feeds it the samples in blocks and finally
 * flushes what it still holds. A tone generator makes input of the same form.
 */
#include "assets/writers/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>

std::vector<uint8_t> EncodeMp3(const TPcmStereo& Pcm, int BitRate) {
  // The loop below takes its bounds from Left alone, so a shorter Right would be read past its
  // end.
  if (Pcm.Left.size() != Pcm.Right.size())
    throw std::runtime_error("EncodeMp3: the two channels differ in length");
  // The deleter closes the handle on every way out, including the throws below.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> Lame(lame_init(), lame_close);
  if (!Lame) throw std::runtime_error("EncodeMp3: lame_init failed");
  lame_set_in_samplerate(Lame.get(), Pcm.SampleRate);
  // Fixed to the input rate so that LAME does not pick another one and resample.
  lame_set_out_samplerate(Lame.get(), Pcm.SampleRate);
  lame_set_num_channels(Lame.get(), 2);
  lame_set_mode(Lame.get(), JOINT_STEREO);
  lame_set_brate(Lame.get(), BitRate);
  lame_set_VBR(Lame.get(), vbr_off);
  lame_set_quality(Lame.get(), 5);
  // No Xing/LAME info frame: it carries the encoder's version, and the output should depend
  // on the samples alone.
  lame_set_bWriteVbrTag(Lame.get(), 0);
  // Has to come after all the settings and before the first samples, as it is what puts the
  // settings into effect.
  if (lame_init_params(Lame.get()) < 0) throw std::runtime_error("EncodeMp3: bad parameters");

  std::vector<uint8_t> Out;
  const size_t Block = 8192;
  // LAME's stated worst case for one call, 1.25 bytes a sample plus 7200: 17440 bytes for 8192
  // samples.
  std::vector<unsigned char> Buffer(Block * 5 / 4 + 7200);
  for (size_t Start = 0; Start < Pcm.Left.size(); Start += Block) {
    const int Count = static_cast<int>(std::min(Block, Pcm.Left.size() - Start));
    const int Written = lame_encode_buffer(
        Lame.get(), const_cast<short*>(Pcm.Left.data() + Start),
        const_cast<short*>(Pcm.Right.data() + Start), Count, Buffer.data(),
        static_cast<int>(Buffer.size()));
    if (Written < 0) throw std::runtime_error("EncodeMp3: lame_encode_buffer failed");
    Out.insert(Out.end(), Buffer.begin(), Buffer.begin() + Written);
  }
  // LAME keeps samples back between calls; without the flush the end of the sound would be lost.
  const int Tail = lame_encode_flush(Lame.get(), Buffer.data(), static_cast<int>(Buffer.size()));
  if (Tail < 0) throw std::runtime_error("EncodeMp3: lame_encode_flush failed");
  Out.insert(Out.end(), Buffer.begin(), Buffer.begin() + Tail);
  return Out;
}

void WriteMp3File(const std::string& Path, const TPcmStereo& Pcm, int BitRate) {
  const std::vector<uint8_t> Bytes = EncodeMp3(Pcm, BitRate);
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!File) throw std::runtime_error("Cannot write " + Path);
}

TPcmStereo MakeTone(double Seconds, double Frequency, int SampleRate) {
  TPcmStereo Pcm;
  Pcm.SampleRate = SampleRate;
  const size_t Count = static_cast<size_t>(Seconds * SampleRate);
  const double Fade = 0.05 * SampleRate;  // 50 ms in and out, so the tone does not click
  Pcm.Left.resize(Count);
  Pcm.Right.resize(Count);
  for (size_t i = 0; i < Count; ++i) {
    // The smallest of full level, the rise and the fall. At 44100 Hz Fade is 2205, so sample 441
    // has a level of 0.2. A tone shorter than two fades never reaches 1.
    const double Envelope = std::min({1.0, i / Fade, static_cast<double>(Count - i) / Fade});
    const double Value = 0.4 * Envelope * std::sin(2.0 * M_PI * Frequency * i / SampleRate);
    Pcm.Left[i] = Pcm.Right[i] = static_cast<int16_t>(std::lround(Value * 32767.0));
  }
  return Pcm;
}
