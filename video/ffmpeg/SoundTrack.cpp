/*
 * Makes an AAC stream from a music file, kept in step with the picture. Decoded frames are
 * resampled to the encoder's format and gathered in a FIFO, since their lengths need not match the
 * encoder's blocks. The picture sets the pace: a frame count becomes a sample target, and Pump
 * decodes only what it needs to get there. Finish must be the last call, as it encodes the short
 * rest and drains the encoder.
 */
#include "video/ffmpeg/SoundTrack.h"

#include <algorithm>

#include "platform/Errors.h"
#include "video/VideoModule.h"
#include "video/ffmpeg/AvError.h"

TSoundTrack::TSoundTrack(const std::string& SoundFile, TVideoMuxer& Muxer)
    : SoundFile_(SoundFile), Muxer_(Muxer), Input_(SoundFile) {
  Input_.OpenDecoder(Input_.BestStream(AVMEDIA_TYPE_AUDIO));
  AVCodecContext* Decoder = Input_.Decoder();
  const AVCodec* Codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!Codec) throw EOrreryError("Cannot write \"" + Muxer.FileName() + "\": FFmpeg has no AAC encoder");
  Stream_ = Muxer.NewStream();
  Codec_ = avcodec_alloc_context3(Codec);
  if (!Codec_) Muxer.FailWriting(AVERROR(ENOMEM));
  Codec_->sample_fmt = Codec->sample_fmts ? Codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  Codec_->sample_rate = Decoder->sample_rate;
  // Mono stays mono, and anything with more channels becomes stereo: six channels are mixed down
  // to two.
  av_channel_layout_default(&Codec_->ch_layout, Decoder->ch_layout.nb_channels >= 2 ? 2 : 1);
  Codec_->bit_rate = 160000;
  Codec_->time_base = AVRational{1, Codec_->sample_rate};
  Codec_->flags |= Muxer.CodecFlags();
  int Code = avcodec_open2(Codec_, Codec, nullptr);
  if (Code < 0) Muxer.FailWriting(Code);
  avcodec_parameters_from_context(Stream_->codecpar, Codec_);
  Stream_->time_base = Codec_->time_base;
  // When the muxer cannot skip the encoder's priming, it is played before the music. As many
  // samples are then dropped from the music's start, so that the rest is heard on time. ToDrop_
  // counts down as they go, while Priming_ stays for the time stamps and targets.
  if (!Muxer.SkipsEncoderPriming()) ToDrop_ = Priming_ = Codec_->initial_padding;

  Code = swr_alloc_set_opts2(&Resampler_, &Codec_->ch_layout, Codec_->sample_fmt, Codec_->sample_rate,
                             &Decoder->ch_layout, Decoder->sample_fmt, Decoder->sample_rate, 0, nullptr);
  if (Code >= 0) Code = swr_init(Resampler_);
  if (Code < 0) Input_.FailDecoding(Code);
  // Only a starting size: the FIFO grows when a write needs more room.
  Fifo_ = av_audio_fifo_alloc(Codec_->sample_fmt, Codec_->ch_layout.nb_channels, Codec_->frame_size * 4);
  Decoded_ = av_frame_alloc();
  Packet_ = av_packet_alloc();
  Block_ = av_frame_alloc();
  if (!Fifo_ || !Decoded_ || !Packet_ || !Block_) Muxer.FailWriting(AVERROR(ENOMEM));
  Block_->format = Codec_->sample_fmt;
  Block_->sample_rate = Codec_->sample_rate;
  Block_->nb_samples = Codec_->frame_size;
  av_channel_layout_copy(&Block_->ch_layout, &Codec_->ch_layout);
  if (av_frame_get_buffer(Block_, 0) < 0) Muxer.FailWriting(AVERROR(ENOMEM));
}

TSoundTrack::~TSoundTrack() {
  avcodec_free_context(&Codec_);
  swr_free(&Resampler_);
  if (Fifo_) av_audio_fifo_free(Fifo_);
  av_frame_free(&Decoded_);
  av_frame_free(&Block_);
  av_packet_free(&Packet_);
  // The samples and the array of channel pointers are two allocations, and the samples are reached
  // through the array, so they go first.
  if (Converted_) av_freep(&Converted_[0]);
  av_freep(&Converted_);
}

// The music's samples that go with the first Frames frames (the priming the track plays first
// stands in for its first ones).
int64_t TSoundTrack::SamplesFor(int64_t Frames) const {
  // Worked out from the total each time, so rounding does not add up. At 48000 Hz and 30 ms a
  // frame, 100 frames give 144000 samples, less a priming of, say, 1024: 142976. Early targets can
  // be negative, and Pump then encodes nothing.
  return av_rescale(Frames, int64_t(Codec_->sample_rate) * VideoFrameRateDen, VideoFrameRateNum) - Priming_;
}

void TSoundTrack::EncodeFor(int64_t Frames) { Pump(SamplesFor(Frames), false); }

void TSoundTrack::Finish(int64_t Frames) {
  Pump(SamplesFor(Frames), true);
  const int Code = avcodec_send_frame(Codec_, nullptr);
  if (Code < 0) Muxer_.FailWriting(Code);
  Muxer_.WritePackets(Codec_, Stream_, Packet_);
}

// Resamples Count samples of Input (nullptr: what the resampler still holds) into the FIFO.
// Returns the samples it gave.
int TSoundTrack::Convert(const uint8_t** Input, int Count) {
  // An upper bound that counts what the resampler holds back; swr_convert may give fewer samples.
  const int Room = swr_get_out_samples(Resampler_, Count);
  if (Room <= 0) return 0;
  if (Room > ConvertedCapacity_) {
    if (Converted_) av_freep(&Converted_[0]);
    av_freep(&Converted_);
    if (av_samples_alloc_array_and_samples(&Converted_, nullptr, Codec_->ch_layout.nb_channels, Room,
                                           Codec_->sample_fmt, 0) < 0)
      Muxer_.FailWriting(AVERROR(ENOMEM));
    ConvertedCapacity_ = Room;
  }
  const int Made = swr_convert(Resampler_, Converted_, Room, Input, Count);
  if (Made < 0) Input_.FailDecoding(Made);
  if (Made > 0) av_audio_fifo_write(Fifo_, reinterpret_cast<void**>(Converted_), Made);
  return Made;
}

// Moves at least one more block of samples into the FIFO, or marks the sound as drained.
void TSoundTrack::DecodeMore() {
  if (Input_.NextFrame(Decoded_)) {
    Convert(const_cast<const uint8_t**>(Decoded_->extended_data), Decoded_->nb_samples);
    av_frame_unref(Decoded_);
    return;
  }
  // The resampler can keep a tail of the music, so it is emptied before Drained_ is set. Pump's
  // decoding loops rely on that flag to end once the file has.
  while (Convert(nullptr, 0) > 0) {
  }
  Drained_ = true;
}

// Encodes the sound up to sample UpTo: whole encoder blocks while recording, and on the
// Final call the short last block too. Past the end of the music the track is silent.
void TSoundTrack::Pump(int64_t UpTo, bool Final) {
  const int BlockSize = Codec_->frame_size;
  while (ToDrop_ > 0) {
    while (av_audio_fifo_size(Fifo_) == 0 && !Drained_) DecodeMore();
    if (av_audio_fifo_size(Fifo_) == 0) break;  // music shorter than the priming
    const int Drop = static_cast<int>(std::min<int64_t>(ToDrop_, av_audio_fifo_size(Fifo_)));
    av_audio_fifo_drain(Fifo_, Drop);
    ToDrop_ -= Drop;
  }
  while (true) {
    // With blocks of 1024, no priming and 1440 samples a frame, the first target of 1440 gives one
    // block and leaves 416 for later; the second, 2880, gives one more; the third, 4320, gives
    // two.
    const int Take = static_cast<int>(std::min<int64_t>(UpTo - SamplesEncoded_, BlockSize));
    if (Take <= 0 || (Take < BlockSize && !Final)) break;
    while (av_audio_fifo_size(Fifo_) < Take && !Drained_) DecodeMore();
    if (av_audio_fifo_size(Fifo_) < Take) {
      // The music has ended: silence.
      const int Missing = Take - av_audio_fifo_size(Fifo_);
      // Block_ serves as the source of silence here. Missing is at most one block, so it fits, and
      // EncodeBlock refills the frame from the FIFO afterwards.
      av_frame_make_writable(Block_);
      av_samples_set_silence(Block_->data, 0, Missing, Codec_->ch_layout.nb_channels, Codec_->sample_fmt);
      av_audio_fifo_write(Fifo_, reinterpret_cast<void**>(Block_->data), Missing);
    }
    EncodeBlock(Take);
  }
}

void TSoundTrack::EncodeBlock(int Samples) {
  // As with the picture, the encoder may still refer to the previous block's buffer.
  int Code = av_frame_make_writable(Block_);
  if (Code < 0) Muxer_.FailWriting(Code);
  // Less than a full block only for the last one, which Pump lets through on its Final call.
  Block_->nb_samples = Samples;
  av_audio_fifo_read(Fifo_, reinterpret_cast<void**>(Block_->data), Samples);
  // The encoder stamps its packets this much earlier than their blocks: by the priming.
  Block_->pts = SamplesEncoded_ + Priming_;
  SamplesEncoded_ += Samples;
  Code = avcodec_send_frame(Codec_, Block_);
  if (Code < 0) Muxer_.FailWriting(Code);
  Muxer_.WritePackets(Codec_, Stream_, Packet_);
}

// Reads the length from the file's headers and stream information, without opening a decoder here.
double SoundFileSeconds(const std::string& FileName) {
  TFfmpegInput Input(FileName);
  const AVStream* Stream = Input.Format()->streams[Input.BestStream(AVMEDIA_TYPE_AUDIO)];
  // The stream's own duration comes first, in its time base: 1440000 ticks of 1/48000 s are 30 s.
  // The whole file's duration, in microseconds, is the fallback. An unknown duration is negative
  // in FFmpeg, so both tests reject it.
  if (Stream->duration > 0) return Stream->duration * av_q2d(Stream->time_base);
  if (Input.Format()->duration > 0) return Input.Format()->duration / double(AV_TIME_BASE);
  throw EOrreryError("Cannot read \"" + FileName + "\": its length is unknown");
}
