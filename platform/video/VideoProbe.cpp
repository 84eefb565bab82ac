/*
 * Reads video files through FFmpeg, giving either facts about a file or chosen frames as RGB
 * pixels. Both public functions work on a TInput, which owns the FFmpeg objects for one opened
 * file. OpenDecoder has to run before DecodeAll, which reads on to the end of the file and hands
 * the decoded frames to a callback. ProbeVideoFile takes the video's facts from stream headers and
 * packets without decoding a picture, then opens the file afresh to decode its sound.
 */
#include "platform/VideoProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

#include "platform/Errors.h"
#include "platform/video/AvError.h"

namespace {

// An open input file with a decoder for one of its streams.
struct TInput {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Decoder = nullptr;
  AVPacket* Packet = av_packet_alloc();
  AVFrame* Frame = av_frame_alloc();
  std::string Name;

  explicit TInput(const std::string& FileName) : Name(FileName) {
    int Code = avformat_open_input(&Format, FileName.c_str(), nullptr, nullptr);
    if (Code >= 0) Code = avformat_find_stream_info(Format, nullptr);
    if (Code < 0) Fail(Code);
  }
  // Decoder is still null when OpenDecoder was not called, as in the first pass of ProbeVideoFile;
  // avcodec_free_context accepts that.
  ~TInput() {
    avcodec_free_context(&Decoder);
    avformat_close_input(&Format);
    av_packet_free(&Packet);
    av_frame_free(&Frame);
  }
  // A copy would free the same four FFmpeg objects a second time.
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;

  [[noreturn]] void Fail(int Code) {
    throw EOrreryError("Cannot read \"" + Name + "\": " + AvError(Code));
  }

  void OpenDecoder(int Stream) {
    const AVCodec* Codec = avcodec_find_decoder(Format->streams[Stream]->codecpar->codec_id);
    if (!Codec) Fail(AVERROR_DECODER_NOT_FOUND);
    Decoder = avcodec_alloc_context3(Codec);
    // Must come before avcodec_open2: the parameters include setup data that some codecs keep
    // outside the packets.
    avcodec_parameters_to_context(Decoder, Format->streams[Stream]->codecpar);
    Decoder->pkt_timebase = Format->streams[Stream]->time_base;
    const int Code = avcodec_open2(Decoder, Codec, nullptr);
    if (Code < 0) Fail(Code);
  }

  // Calls Each for every frame decoded from Stream, to the end of the file.
  template <typename F>
  void DecodeAll(int Stream, F Each) {
    // One packet can yield no frame or several, so the decoder is emptied after each packet sent.
    auto Receive = [&] {
      while (avcodec_receive_frame(Decoder, Frame) == 0) {
        Each(Frame);
        // The frame's data is released here, so Each must copy whatever it wants to keep.
        av_frame_unref(Frame);
      }
    };
    while (av_read_frame(Format, Packet) >= 0) {
      if (Packet->stream_index == Stream) {
        const int Code = avcodec_send_packet(Decoder, Packet);
        if (Code < 0 && Code != AVERROR(EAGAIN)) {
          av_packet_unref(Packet);
          Fail(Code);
        }
        Receive();
      }
      av_packet_unref(Packet);
    }
    // A null packet marks the end of the input and makes the decoder hand over the frames it still
    // holds; without it the last ones could be lost. The file is then used up, so a TInput serves
    // one DecodeAll.
    avcodec_send_packet(Decoder, nullptr);
    Receive();
  }
};

}  // namespace

TVideoFileInfo ProbeVideoFile(const std::string& FileName) {
  // This level holds for FFmpeg in the whole process, not just for this call.
  av_log_set_level(AV_LOG_ERROR);
  TVideoFileInfo Info;
  int SoundStream = -1;
  {
    TInput Input(FileName);
    // FFmpeg may give several names for one demuxer, separated by commas, as in
    // "mov,mp4,m4a,3gp,3g2,mj2".
    Info.Container = Input.Format->iformat->name;
    const int VideoStream = av_find_best_stream(Input.Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (VideoStream < 0) Input.Fail(VideoStream);
    const AVStream* Video = Input.Format->streams[VideoStream];
    Info.VideoCodec = avcodec_get_name(Video->codecpar->codec_id);
    // The name is null for a format FFmpeg does not know, and a std::string cannot be built from
    // null.
    const char* Pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(Video->codecpar->format));
    Info.PixelFormat = Pixels ? Pixels : "";
    Info.Width = Video->codecpar->width;
    Info.Height = Video->codecpar->height;
    Info.TimeBaseNum = Video->time_base.num;
    Info.TimeBaseDen = Video->time_base.den;
    Info.FrameRateNum = Video->avg_frame_rate.num;
    Info.FrameRateDen = Video->avg_frame_rate.den;
    // Unlike a missing video stream, a missing sound stream is no error: the negative index just
    // skips the second pass.
    SoundStream = av_find_best_stream(Input.Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    while (av_read_frame(Input.Format, Input.Packet) >= 0) {
      if (Input.Packet->stream_index == VideoStream) Info.FramePts.push_back(Input.Packet->pts);
      av_packet_unref(Input.Packet);
    }
    // Packets come in decoding order, which differs from display order when frames refer to later
    // ones: 0, 3, 1, 2 becomes 0, 1, 2, 3.
    std::sort(Info.FramePts.begin(), Info.FramePts.end());
    // The earliest timestamp in seconds: 1024 at a time base of 1/12800 gives 0.08.
    if (!Info.FramePts.empty()) Info.VideoStart = Info.FramePts[0] * av_q2d(Video->time_base);
  }
  if (SoundStream >= 0) {
    TInput Input(FileName);
    const AVStream* Sound = Input.Format->streams[SoundStream];
    Info.HasSound = true;
    Info.SoundCodec = avcodec_get_name(Sound->codecpar->codec_id);
    Info.SampleRate = Sound->codecpar->sample_rate;
    Info.Channels = Sound->codecpar->ch_layout.nb_channels;
    Input.OpenDecoder(SoundStream);
    bool First = true;
    Input.DecodeAll(SoundStream, [&](AVFrame* Frame) {
      if (First && Frame->best_effort_timestamp != AV_NOPTS_VALUE)
        Info.SoundStart = Frame->best_effort_timestamp * av_q2d(Sound->time_base);
      // Cleared even when the first frame has no timestamp, so a later frame's time is never taken
      // for the start.
      First = false;
      Info.SoundSamples += Frame->nb_samples;
      // Overwritten by each timed frame, so the last one decides: timestamp 48000 at 1/48000 with
      // 1024 samples at 48000 Hz ends at about 1.021 s.
      if (Frame->best_effort_timestamp != AV_NOPTS_VALUE)
        Info.SoundEnd = Frame->best_effort_timestamp * av_q2d(Sound->time_base) +
                        double(Frame->nb_samples) / Frame->sample_rate;
    });
  }
  return Info;
}

std::map<int, TRgbImage> DecodeVideoFrames(const std::string& FileName, const std::set<int>& Frames) {
  av_log_set_level(AV_LOG_ERROR);
  std::map<int, TRgbImage> Images;
  TInput Input(FileName);
  const int VideoStream = av_find_best_stream(Input.Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (VideoStream < 0) Input.Fail(VideoStream);
  Input.OpenDecoder(VideoStream);
  int Number = 0;
  Input.DecodeAll(VideoStream, [&](AVFrame* Frame) {
    // Frames count from 1 in the order the decoder delivers them. A wanted number past the end
    // simply gets no entry in the result.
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
    uint8_t* Out[1] = {Image.Pixels.data()};
    // Output rows are packed without padding, 1920 bytes for a width of 640, whereas the decoder's
    // rows may be padded and bring their own linesize.
    const int Stride[1] = {Frame->width * 3};
    sws_scale(Scaler, Frame->data, Frame->linesize, 0, Frame->height, Out, Stride);
    sws_freeContext(Scaler);
  });
  return Images;
}
