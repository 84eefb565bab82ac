#include "video/ffmpeg/FfmpegInput.h"

#include "platform/Errors.h"
#include "video/ffmpeg/AvError.h"

TFfmpegInput::TFfmpegInput(const std::string& FileName) : Name_(FileName) {
  // FFmpeg's own chatter would bury the program's messages.
  av_log_set_level(AV_LOG_ERROR);
  Packet_ = av_packet_alloc();
  if (!Packet_) Fail(AVERROR(ENOMEM));
  int Code = avformat_open_input(&Format_, FileName.c_str(), nullptr, nullptr);
  if (Code >= 0) Code = avformat_find_stream_info(Format_, nullptr);
  if (Code < 0) {
    av_packet_free(&Packet_);
    avformat_close_input(&Format_);
    Fail(Code);
  }
}

TFfmpegInput::~TFfmpegInput() {
  avcodec_free_context(&Decoder_);
  avformat_close_input(&Format_);
  av_packet_free(&Packet_);
}

void TFfmpegInput::Fail(int Code) const {
  throw EOrreryError("Cannot read \"" + Name_ + "\": " + AvError(Code));
}

void TFfmpegInput::FailDecoding(int Code) const {
  throw EOrreryError("Cannot decode \"" + Name_ + "\": " + AvError(Code));
}

int TFfmpegInput::BestStream(AVMediaType Type) {
  const int Found = av_find_best_stream(Format_, Type, -1, -1, nullptr, 0);
  if (Found < 0) {
    const char* What = Type == AVMEDIA_TYPE_AUDIO ? "sound" : "video";
    throw EOrreryError("Cannot read \"" + Name_ + "\": no " + What + " in it (" + AvError(Found) + ")");
  }
  return Found;
}

void TFfmpegInput::OpenDecoder(int Stream) {
  const AVCodecParameters* Parameters = Format_->streams[Stream]->codecpar;
  const AVCodec* Codec = avcodec_find_decoder(Parameters->codec_id);
  if (!Codec) FailDecoding(AVERROR_DECODER_NOT_FOUND);
  Decoder_ = avcodec_alloc_context3(Codec);
  if (!Decoder_) FailDecoding(AVERROR(ENOMEM));
  avcodec_parameters_to_context(Decoder_, Parameters);
  Decoder_->pkt_timebase = Format_->streams[Stream]->time_base;
  const int Code = avcodec_open2(Decoder_, Codec, nullptr);
  if (Code < 0) FailDecoding(Code);
  Stream_ = Stream;
}

bool TFfmpegInput::NextFrame(AVFrame* Frame) {
  while (true) {
    int Code = avcodec_receive_frame(Decoder_, Frame);
    if (Code == 0) return true;
    if (Code == AVERROR_EOF) return false;
    if (Code != AVERROR(EAGAIN)) FailDecoding(Code);
    Code = av_read_frame(Format_, Packet_);
    if (Code < 0) {
      avcodec_send_packet(Decoder_, nullptr);  // the end: the decoder gives what it holds
      continue;
    }
    if (Packet_->stream_index == Stream_) {
      Code = avcodec_send_packet(Decoder_, Packet_);
      if (Code < 0 && Code != AVERROR(EAGAIN) && Code != AVERROR_INVALIDDATA) {
        av_packet_unref(Packet_);
        FailDecoding(Code);
      }
    }
    av_packet_unref(Packet_);
  }
}
