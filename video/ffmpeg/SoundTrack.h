// The recording's sound track: the music decoded, resampled to the AAC encoder's format and
// encoded into the muxer's sound stream up to the end of the frames written so far. It
// starts with the first frame; past the end of the music the track is silent.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <cstdint>
#include <string>

#include "video/ffmpeg/FfmpegInput.h"
#include "video/ffmpeg/VideoMuxer.h"

class TSoundTrack {
 public:
  // Opens SoundFile and adds an AAC stream for it to Muxer. Throws EOrreryError naming the
  // sound file when it cannot be read, or the video when the encoder cannot be set up.
  TSoundTrack(const std::string& SoundFile, TVideoMuxer& Muxer);
  ~TSoundTrack();
  TSoundTrack(const TSoundTrack&) = delete;
  TSoundTrack& operator=(const TSoundTrack&) = delete;

  // Encodes the sound that goes with the first Frames frames, in whole encoder blocks.
  void EncodeFor(int64_t Frames);
  // Ends the track with frame Frames: the short last block, then all the encoder holds.
  void Finish(int64_t Frames);

 private:
  int64_t SamplesFor(int64_t Frames) const;
  void Pump(int64_t UpTo, bool Final);
  void DecodeMore();
  int Convert(const uint8_t** Input, int Count);
  void EncodeBlock(int Samples);

  std::string SoundFile_;
  TVideoMuxer& Muxer_;
  TFfmpegInput Input_;
  AVCodecContext* Codec_ = nullptr;
  AVStream* Stream_ = nullptr;
  SwrContext* Resampler_ = nullptr;
  AVAudioFifo* Fifo_ = nullptr;  // resampled samples waiting for a whole block
  AVFrame* Decoded_ = nullptr;
  AVFrame* Block_ = nullptr;
  AVPacket* Packet_ = nullptr;
  uint8_t** Converted_ = nullptr;
  int ConvertedCapacity_ = 0;
  bool Drained_ = false;  // the decoder and the resampler have given all they hold
  int64_t SamplesEncoded_ = 0;
  // Where the container cannot skip the encoder's priming, the track plays it first, from 0:
  // the music's first Priming_ samples are dropped in its place, so that the sound stays in
  // step with the pictures and both streams start at 0. (Otherwise the muxer would move the
  // pictures later by the priming instead.) 0 where the container skips it.
  int Priming_ = 0;
  int64_t ToDrop_ = 0;    // music samples still to drop
};

// The playing time of a sound file in seconds. Throws EOrreryError naming the file.
double SoundFileSeconds(const std::string& FileName);
