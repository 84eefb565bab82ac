// The recording's picture stream: each frame, as GL read it, converted to YUV 4:2:0 and
// encoded by x264 into the muxer's video stream, one frame every 30 ms.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>

#include "video/VideoModule.h"
#include "video/ffmpeg/VideoMuxer.h"

class TPictureEncoder {
 public:
  // Adds the video stream to Muxer and opens x264 with Settings. Throws EOrreryError naming
  // the video when the encoder cannot be set up.
  TPictureEncoder(const TVideoSettings& Settings, TVideoMuxer& Muxer);
  ~TPictureEncoder();
  TPictureEncoder(const TPictureEncoder&) = delete;
  TPictureEncoder& operator=(const TPictureEncoder&) = delete;

  // Encodes the next frame: Width x Height RGB pixels, 3 bytes each, bottom row first.
  void Encode(const uint8_t* BottomUpRgb);
  // Writes the frames x264 still holds.
  void Finish();

 private:
  TVideoMuxer& Muxer_;
  int Width_, Height_;
  AVCodecContext* Codec_ = nullptr;
  AVStream* Stream_ = nullptr;
  AVFrame* Yuv_ = nullptr;
  AVPacket* Packet_ = nullptr;
  int64_t Frames_ = 0;  // frames sent, the next one's time stamp
};
