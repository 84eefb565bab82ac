/*
 * Reads media files back through TFfmpegInput, either as stream facts or as decoded samples and
 * pictures. The probe walks the packets without decoding them for the picture times, then opens
 * the file a second time to decode the sound and measure it. The two decoding functions open a
 * decoder on the best stream of their kind and, like the probe's sound pass, hand a callback to
 * one shared frame loop. That loop lends every callback the same frame, so results are copied out
 * before the next one is decoded.
 */
#include "video/ffmpeg/VideoProbe.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

#include "platform/Errors.h"
#include "video/ffmpeg/FfmpegInput.h"

namespace {

// Calls Each for every frame decoded from Input's decoder stream, to the end of the file.
template <typename F>
void ForEachFrame(TFfmpegInput& Input, F Each) {
  AVFrame* Frame = av_frame_alloc();
  if (!Frame) Input.FailDecoding(AVERROR(ENOMEM));
  // Each may throw, as DecodeSound's does on a sample format it doesn't handle; the frame is a
  // plain pointer, so it is freed here before the exception goes on.
  try {
    while (Input.NextFrame(Frame)) {
      Each(Frame);
      // Drops the frame's buffers before the frame is filled again, so Each must not keep pointers
      // into it.
      av_frame_unref(Frame);
    }
  } catch (...) {
    av_frame_free(&Frame);
    throw;
  }
  av_frame_free(&Frame);
}

}  // namespace

TVideoFileInfo ProbeVideoFile(const std::string& FileName) {
  TVideoFileInfo Info;
  // Declared outside the block because the second pass needs the index after the first Input is
  // gone.
  int SoundStream = -1;
  {
    TFfmpegInput Input(FileName);
    Info.Container = Input.Format()->iformat->name;
    const int VideoStream = Input.BestStream(AVMEDIA_TYPE_VIDEO);
    const AVStream* Video = Input.Format()->streams[VideoStream];
    Info.VideoCodec = avcodec_get_name(Video->codecpar->codec_id);
    const char* Pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(Video->codecpar->format));
    // FFmpeg gives null for a pixel format it has no name for, and a std::string cannot be built
    // from null.
    Info.PixelFormat = Pixels ? Pixels : "";
    auto Name = [](const char* Text) { return std::string(Text ? Text : "unknown"); };
    Info.ColourMatrix = Name(av_color_space_name(Video->codecpar->color_space));
    Info.ColourPrimaries = Name(av_color_primaries_name(Video->codecpar->color_primaries));
    Info.ColourTransfer = Name(av_color_transfer_name(Video->codecpar->color_trc));
    Info.ColourRange = Name(av_color_range_name(Video->codecpar->color_range));
    Info.ChromaLocation = Name(av_chroma_location_name(Video->codecpar->chroma_location));
    Info.Width = Video->codecpar->width;
    Info.Height = Video->codecpar->height;
    Info.ReorderDepth = Video->codecpar->video_delay;
    Info.TimeBaseNum = Video->time_base.num;
    Info.TimeBaseDen = Video->time_base.den;
    Info.FrameRateNum = Video->avg_frame_rate.num;
    Info.FrameRateDen = Video->avg_frame_rate.den;
    // A negative result means no usable sound stream, which is no error here: the sound pass is
    // skipped and HasSound stays false.
    SoundStream = av_find_best_stream(Input.Format(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVPacket* Packet = av_packet_alloc();
    while (Packet && av_read_frame(Input.Format(), Packet) >= 0) {
      if (Packet->stream_index == VideoStream) Info.FramePts.push_back(Packet->pts);
      av_packet_unref(Packet);
    }
    av_packet_free(&Packet);
    // Packets come in decoding order, which differs from display order with B-frames: 0, 3, 1, 2
    // becomes 0, 1, 2, 3.
    std::sort(Info.FramePts.begin(), Info.FramePts.end());
    if (!Info.FramePts.empty()) Info.VideoStart = Info.FramePts[0] * av_q2d(Video->time_base);
  }
  if (SoundStream >= 0) {
    // The first Input has been read to its end, so the sound is decoded from a fresh one; the
    // stream index still holds, as it is the same file.
    TFfmpegInput Input(FileName);
    const AVStream* Sound = Input.Format()->streams[SoundStream];
    Info.HasSound = true;
    Info.SoundCodec = avcodec_get_name(Sound->codecpar->codec_id);
    Info.SampleRate = Sound->codecpar->sample_rate;
    Info.Channels = Sound->codecpar->ch_layout.nb_channels;
    Input.OpenDecoder(SoundStream);
    bool First = true;
    ForEachFrame(Input, [&](const AVFrame* Frame) {
      // Only the first frame can set the start; if it has no time stamp, SoundStart stays 0.
      if (First && Frame->best_effort_timestamp != AV_NOPTS_VALUE)
        Info.SoundStart = Frame->best_effort_timestamp * av_q2d(Sound->time_base);
      First = false;
      Info.SoundSamples += Frame->nb_samples;
      // Overwritten by each frame with a time stamp, so the last one stands: 1024 samples at 48000
      // Hz starting at 2 s end at about 2.021 s.
      if (Frame->best_effort_timestamp != AV_NOPTS_VALUE)
        Info.SoundEnd = Frame->best_effort_timestamp * av_q2d(Sound->time_base) +
                        double(Frame->nb_samples) / Frame->sample_rate;
    });
  }
  return Info;
}

TDecodedSound DecodeSound(const std::string& FileName) {
  TDecodedSound Sound;
  TFfmpegInput Input(FileName);
  const int Stream = Input.BestStream(AVMEDIA_TYPE_AUDIO);
  Input.OpenDecoder(Stream);
  const double TimeBase = av_q2d(Input.Format()->streams[Stream]->time_base);
  bool First = true;
  ForEachFrame(Input, [&](const AVFrame* Frame) {
    if (First) {
      Sound.SampleRate = Frame->sample_rate;
      if (Frame->best_effort_timestamp != AV_NOPTS_VALUE) Sound.Start = Frame->best_effort_timestamp * TimeBase;
      First = false;
    }
    const auto Format = static_cast<AVSampleFormat>(Frame->format);
    // Planar formats hold the first channel alone; packed ones interleave every channel.
    const int Step = av_sample_fmt_is_planar(Format) ? 1 : Frame->ch_layout.nb_channels;
    const uint8_t* Data = Frame->extended_data[0];
    for (int I = 0; I < Frame->nb_samples; ++I) {
      // In packed stereo Step is 2, so sample 3 of the first channel is at index 6; in a planar
      // format it is at 3.
      const size_t At = size_t(I) * Step;
      // Planar and packed variants share a case, since Step already accounts for the layout.
      switch (av_get_packed_sample_fmt(Format)) {
        case AV_SAMPLE_FMT_FLT: Sound.Samples.push_back(reinterpret_cast<const float*>(Data)[At]); break;
        // Full scale maps to -1 to just under 1: -32768 gives -1 and 16384 gives 0.5.
        case AV_SAMPLE_FMT_S16: Sound.Samples.push_back(reinterpret_cast<const int16_t*>(Data)[At] / 32768.0f); break;
        case AV_SAMPLE_FMT_S32: Sound.Samples.push_back(float(reinterpret_cast<const int32_t*>(Data)[At] / 2147483648.0)); break;
        default: throw EOrreryError("Cannot read \"" + FileName + "\": its samples are " + av_get_sample_fmt_name(Format));
      }
    }
  });
  return Sound;
}

// Decodes to the end of the file whatever is asked for; a number past the last frame simply has no
// entry in the result.
std::map<int, TRgbImage> DecodeVideoFrames(const std::string& FileName, const std::set<int>& Frames) {
  std::map<int, TRgbImage> Images;
  TFfmpegInput Input(FileName);
  Input.OpenDecoder(Input.BestStream(AVMEDIA_TYPE_VIDEO));
  int Number = 0;
  ForEachFrame(Input, [&](const AVFrame* Frame) {
    ++Number;
    if (!Frames.count(Number)) return;
    TRgbImage& Image = Images[Number];
    Image.Width = Frame->width;
    Image.Height = Frame->height;
    Image.Pixels.resize(size_t(Frame->width) * Frame->height * 3);
    // As a player shows it: the colour, stored once for every 2 x 2 pixels, interpolated
    // across as well as down. Without SWS_FULL_CHR_H_INT swscale repeats each colour sample
    // over two pixels of a row, which no player does.
    SwsContext* Scaler = sws_getContext(Frame->width, Frame->height,
                                        static_cast<AVPixelFormat>(Frame->format), Frame->width,
                                        Frame->height, AV_PIX_FMT_RGB24,
                                        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                        nullptr, nullptr, nullptr);
    // The file's matrix and range, not swscale's default (BT.601): a colour that was tagged
    // one way and converted another comes back wrong, as it would in a player.
    const int Matrix = Frame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(Frame->colorspace);
    // Anything not tagged as full range, untagged frames included, is taken as limited.
    const int FullRange = Frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The RGB side is full range (the 1); brightness is unchanged at 0, and contrast and
    // saturation are 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(Scaler, sws_getCoefficients(Matrix), FullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
    uint8_t* Out[1] = {Image.Pixels.data()};
    // Rows are packed without padding, matching the size given to Pixels: 1280 pixels take 3840
    // bytes.
    const int Stride[1] = {Frame->width * 3};
    sws_scale(Scaler, Frame->data, Frame->linesize, 0, Frame->height, Out, Stride);
    sws_freeContext(Scaler);
  });
  return Images;
}
