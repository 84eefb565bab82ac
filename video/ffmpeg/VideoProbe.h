// Reading a video file back (FFmpeg's libraries): its streams, the times of its frames, the
// length of its sound, and chosen frames decoded to RGB. The tests check recordings with it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Screenshot.h"

struct TVideoFileInfo {
  std::string Container;           // the demuxer's names ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm")
  std::string VideoCodec;          // "h264"
  std::string PixelFormat;         // "yuv420p"
  // The colour tags, in FFmpeg's names: how the YUV values were made ("bt709", "smpte170m"),
  // the red, green and blue they stand for, their transfer curve ("iec61966-2-1" is sRGB's),
  // the range ("tv": limited) and where each 2 x 2 block's colour sits.
  std::string ColourMatrix, ColourPrimaries, ColourTransfer, ColourRange, ChromaLocation;
  int Width = 0, Height = 0;
  int ReorderDepth = 0;            // frames a decoder holds back to reorder: 0 without B-frames
  int TimeBaseNum = 0, TimeBaseDen = 0;  // the video stream's time base
  int FrameRateNum = 0, FrameRateDen = 0;  // its average frame rate
  std::vector<int64_t> FramePts;   // every video packet's time stamp, in display order
  double VideoStart = 0;           // seconds: the first frame's time
  bool HasSound = false;
  std::string SoundCodec;          // "aac"
  int SampleRate = 0, Channels = 0;
  double SoundStart = 0;           // seconds: the first decoded sample's time
  double SoundEnd = 0;             // seconds: the end of the last decoded block of samples
  int64_t SoundSamples = 0;        // decoded samples (with the encoder's priming, unless the
                                   // container says to drop it)
};

// Throws EOrreryError naming the file when it cannot be read.
TVideoFileInfo ProbeVideoFile(const std::string& FileName);

// A file's sound as a player plays it: the first channel's samples from the time the first
// one is played.
struct TDecodedSound {
  int SampleRate = 0;
  double Start = 0;  // seconds: the first sample's time
  std::vector<float> Samples;  // -1 to 1
};
// Decodes the best sound stream of any file FFmpeg reads (a video, an MP3). Throws
// EOrreryError naming the file when it cannot be read or holds no sound.
TDecodedSound DecodeSound(const std::string& FileName);

// Decodes the video and returns the listed frames (1 for the first, in display order) as RGB
// images, top row first, as a player shows them: by the file's own colour matrix and range. Throws EOrreryError when the file cannot be read.
std::map<int, TRgbImage> DecodeVideoFrames(const std::string& FileName, const std::set<int>& Frames);
