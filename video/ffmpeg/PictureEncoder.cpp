/*
 * Turns RGB frames into H.264 packets through one reused YUV frame. The constructor adds the
 * stream, opens the encoder and copies its parameters to the stream. Each Encode converts a frame,
 * sends it and passes on whatever packets are ready, which may belong to earlier frames. Finish
 * comes last and empties the encoder.
 */
#include "video/ffmpeg/PictureEncoder.h"

#include <string>

#include "platform/Errors.h"
#include "video/ffmpeg/Yuv420.h"

TPictureEncoder::TPictureEncoder(const TVideoSettings& Settings, TVideoMuxer& Muxer)
    : Muxer_(Muxer), Width_(Settings.Width), Height_(Settings.Height) {
  const AVCodec* Codec = avcodec_find_encoder_by_name("libx264");
  if (!Codec) throw EOrreryError("Cannot write \"" + Settings.FileName + "\": FFmpeg has no libx264 encoder");
  Stream_ = Muxer.NewStream();
  Codec_ = avcodec_alloc_context3(Codec);
  if (!Codec_) Muxer.FailWriting(AVERROR(ENOMEM));
  Codec_->width = Width_;
  Codec_->height = Height_;
  Codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so time stamps are plain frame numbers: at 30 ms a frame, stamp 100 is
  // shown at 3 s.
  Codec_->time_base = AVRational{VideoFrameRateDen, VideoFrameRateNum};
  Codec_->framerate = AVRational{VideoFrameRateNum, VideoFrameRateDen};
  Codec_->sample_aspect_ratio = AVRational{1, 1};
  // What the pixels are, all of it from one standard's view: the frames hold the screen's own
  // values (sRGB: BT.709's primaries and sRGB's curve), converted with the matrix those
  // primaries give (BT.709's) into limited range, each 2 x 2 block's colour at its centre.
  // Players undo exactly that.
  Codec_->colorspace = AVCOL_SPC_BT709;
  Codec_->color_primaries = AVCOL_PRI_BT709;
  Codec_->color_trc = AVCOL_TRC_IEC61966_2_1;
  Codec_->color_range = AVCOL_RANGE_MPEG;
  Codec_->chroma_sample_location = AVCHROMA_LOC_CENTER;
  // The muxer's flags must be in place before avcodec_open2, which reads them.
  Codec_->flags |= Muxer.CodecFlags();
  // A negative BFrames, an empty Tune and a Threads of 0 or less leave the choice to the encoder's
  // defaults; a BFrames of 0 is passed on and turns B-frames off.
  if (Settings.BFrames >= 0) Codec_->max_b_frames = Settings.BFrames;
  AVDictionary* Options = nullptr;
  av_dict_set(&Options, "preset", Settings.Preset.c_str(), 0);
  av_dict_set(&Options, "crf", std::to_string(Settings.Crf).c_str(), 0);
  if (!Settings.Tune.empty()) av_dict_set(&Options, "tune", Settings.Tune.c_str(), 0);
  if (Settings.Threads > 0) av_dict_set(&Options, "threads", std::to_string(Settings.Threads).c_str(), 0);
  av_dict_set(&Options, "chromaoffset", std::to_string(Settings.ChromaQpOffset).c_str(), 0);
  const int Code = avcodec_open2(Codec_, Codec, &Options);
  // avcodec_open2 leaves the entries it did not use in the dictionary, so it is freed whether or
  // not opening worked, before Code is tested.
  av_dict_free(&Options);
  if (Code < 0) Muxer.FailWriting(Code);
  // Copied only now because opening the encoder fills in parameters, such as the extradata, that
  // the stream needs.
  avcodec_parameters_from_context(Stream_->codecpar, Codec_);
  Stream_->time_base = Codec_->time_base;
  Stream_->avg_frame_rate = Codec_->framerate;
  Stream_->r_frame_rate = Codec_->framerate;

  Yuv_ = av_frame_alloc();
  Packet_ = av_packet_alloc();
  if (!Yuv_ || !Packet_) Muxer.FailWriting(AVERROR(ENOMEM));
  Yuv_->format = AV_PIX_FMT_YUV420P;
  Yuv_->width = Width_;
  Yuv_->height = Height_;
  if (av_frame_get_buffer(Yuv_, 0) < 0) Muxer.FailWriting(AVERROR(ENOMEM));
}

TPictureEncoder::~TPictureEncoder() {
  avcodec_free_context(&Codec_);
  av_frame_free(&Yuv_);
  av_packet_free(&Packet_);
}

void TPictureEncoder::Encode(const uint8_t* BottomUpRgb) {
  // The encoder may still hold a reference to the last picture's buffer. This gives Yuv_ a buffer
  // of its own in that case; otherwise the conversion would overwrite a picture not yet encoded.
  int Code = av_frame_make_writable(Yuv_);
  if (Code < 0) Muxer_.FailWriting(Code);
  ConvertRgbToYuv420(BottomUpRgb, Width_, Height_,
                     TYuv420Planes{Yuv_->data[0], Yuv_->linesize[0], Yuv_->data[1], Yuv_->linesize[1],
                                   Yuv_->data[2], Yuv_->linesize[2]});
  Yuv_->pts = Frames_++;
  Code = avcodec_send_frame(Codec_, Yuv_);
  if (Code < 0) Muxer_.FailWriting(Code);
  Muxer_.WritePackets(Codec_, Stream_, Packet_);
}

void TPictureEncoder::Finish() {
  // A null frame tells the encoder that no more will come, so that it releases its delayed frames;
  // it accepts no frame afterwards.
  const int Code = avcodec_send_frame(Codec_, nullptr);
  if (Code < 0) Muxer_.FailWriting(Code);
  Muxer_.WritePackets(Codec_, Stream_, Packet_);
}
