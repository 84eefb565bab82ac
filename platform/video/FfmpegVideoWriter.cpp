// The video module: FFmpeg's encoders and muxers behind TVideoEncoder, in a library of its own
// that the program loads only when it records (see platform/VideoEncoder.cpp).
#include "platform/video/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Errors.h"
#include "platform/video/AvError.h"
#include "platform/video/Yuv420.h"
#include "platform/VideoEncoder.h"

namespace {

using TClock = std::chrono::steady_clock;

// The encoder's thread starts at the lowest priority (the highest nice value).
constexpr int BackgroundNiceness = 19;

// CPU time of the calling thread: the encoder's own cost, whatever else the machine runs.
double ThreadCpuMs() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return Now.tv_sec * 1000.0 + Now.tv_nsec / 1.0e6;
}

double MsSince(TClock::time_point Start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// The sound file as an input: its container, best audio stream and decoder.
struct TSoundInput {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Decoder = nullptr;
  int Stream = -1;

  TSoundInput(const std::string& FileName) {
    int Code = avformat_open_input(&Format, FileName.c_str(), nullptr, nullptr);
    if (Code < 0) throw EOrreryError("Cannot read \"" + FileName + "\": " + AvError(Code));
    const AVCodec* Codec = nullptr;
    Code = avformat_find_stream_info(Format, nullptr);
    if (Code >= 0) Code = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, -1, &Codec, 0);
    if (Code < 0) {
      avformat_close_input(&Format);
      throw EOrreryError("Cannot read \"" + FileName + "\": no sound in it (" + AvError(Code) + ")");
    }
    Stream = Code;
    Decoder = avcodec_alloc_context3(Codec);
    avcodec_parameters_to_context(Decoder, Format->streams[Stream]->codecpar);
    Code = avcodec_open2(Decoder, Codec, nullptr);
    if (Code < 0) {
      avcodec_free_context(&Decoder);
      avformat_close_input(&Format);
      throw EOrreryError("Cannot decode \"" + FileName + "\": " + AvError(Code));
    }
  }
  ~TSoundInput() {
    avcodec_free_context(&Decoder);
    avformat_close_input(&Format);
  }
  TSoundInput(const TSoundInput&) = delete;
  TSoundInput& operator=(const TSoundInput&) = delete;
};

double SoundLength(const std::string& FileName) {
  av_log_set_level(AV_LOG_ERROR);
  TSoundInput Input(FileName);
  const AVStream* Stream = Input.Format->streams[Input.Stream];
  if (Stream->duration > 0) return Stream->duration * av_q2d(Stream->time_base);
  if (Input.Format->duration > 0) return Input.Format->duration / double(AV_TIME_BASE);
  throw EOrreryError("Cannot read \"" + FileName + "\": its length is unknown");
}

struct TImpl {
  TVideoSettings Settings;
  std::string PartName;

  AVFormatContext* Out = nullptr;
  AVCodecContext* Video = nullptr;
  AVCodecContext* Audio = nullptr;
  AVStream* VideoStream = nullptr;
  AVStream* AudioStream = nullptr;
  AVFrame* Yuv = nullptr;
  AVPacket* Packet = nullptr;
  bool Finished = false;

  // The sound: decoded, resampled to the encoder's format and queued in a FIFO.
  std::unique_ptr<TSoundInput> Sound;
  SwrContext* Resampler = nullptr;
  AVAudioFifo* Fifo = nullptr;
  AVFrame* Decoded = nullptr;
  AVFrame* SoundFrame = nullptr;
  AVPacket* SoundPacket = nullptr;
  uint8_t** Converted = nullptr;
  int ConvertedCapacity = 0;
  bool SoundDrained = false;  // the decoder and the resampler have given all they hold
  int64_t SamplesEncoded = 0;

  // The queue between the caller and the thread.
  std::vector<std::vector<uint8_t>> Buffers;
  std::deque<int> Free, Full;
  int Acquired = -1;
  bool Stopping = false;
  mutable std::mutex Lock;
  std::condition_variable Changed;
  std::thread Worker;
  bool InBackground = true;  // the worker runs at BackgroundNiceness
  bool WorkerLeft = false;   // the background worker has stopped, for its successor
  double WaitedMs = 0;

  std::atomic<bool> HasFailed{false};
  std::string ErrorText;
  TEncoderFigures Figures;  // under Lock; the worker adds to it as each frame is done
  int FramesDone = 0;       // the worker's own count (read by Finish after the join)

  void Fail(const std::string& Text) {
    std::lock_guard<std::mutex> Guard(Lock);
    if (!HasFailed) ErrorText = Text;
    HasFailed = true;
    Changed.notify_all();
  }

  std::string CannotWrite(int Code) const {
    return "Cannot write \"" + Settings.FileName + "\": " + AvError(Code);
  }

  void Open();
  void OpenVideo();
  void OpenAudio();
  // How long the caller may wait for a free buffer before the encoder counts as starved, its
  // work then moving to a thread at the normal priority: four frames' worth of the encoder's
  // own CPU time, and at least 50 ms. With a core to spare the caller waits at most for the
  // rest of one frame; only other busy programs keep a thread at nice 19 waiting longer.
  std::chrono::milliseconds StarvedAfter() const {
    const double CpuPerFrame = Figures.FramesEncoded ? Figures.ThreadCpuMs / Figures.FramesEncoded : 0;
    return std::chrono::milliseconds(std::max(50L, static_cast<long>(4 * CpuPerFrame)));
  }
  void Run(bool Background);
  void MoveWorkToNormalPriority(std::unique_lock<std::mutex>& Guard);
  void EncodeVideo(const uint8_t* BottomUp);
  void Drain(AVCodecContext* Codec, AVStream* Stream, AVPacket* Into);
  int64_t SoundSamplesFor(int64_t Frames) const {
    return av_rescale(Frames, int64_t(Audio->sample_rate) * TVideoEncoder::FrameRateDen, TVideoEncoder::FrameRateNum);
  }
  void DecodeMoreSound();
  void PumpSound(int64_t UpTo, bool Final);
  void EncodeSound(int Samples);
  void StopWorker();
  void Close();
};

void TImpl::Open() {
  // FFmpeg's own chatter (x264's statistics) would bury the program's messages.
  av_log_set_level(AV_LOG_ERROR);
  const char* Muxer = VideoMuxerFor(Settings.FileName);
  if (!Muxer)
    throw EOrreryError("Cannot write \"" + Settings.FileName + "\": the file type must be one of " +
                       VideoFileTypes());
  if (Settings.Width <= 0 || Settings.Height <= 0 || Settings.Width % 2 || Settings.Height % 2)
    throw EOrreryError("Cannot write \"" + Settings.FileName + "\": " +
                       std::to_string(Settings.Width) + " x " + std::to_string(Settings.Height) +
                       " is not a size the video can take (yuv420p needs even sides)");
  PartName = VideoPartName(Settings.FileName);
  int Code = avformat_alloc_output_context2(&Out, nullptr, Muxer, PartName.c_str());
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  OpenVideo();
  if (!Settings.SoundFile.empty()) OpenAudio();
  Code = avio_open(&Out->pb, PartName.c_str(), AVIO_FLAG_WRITE);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  AVDictionary* Options = nullptr;
  // The index goes to the front, so players can start before the whole file has arrived.
  if (std::string(Muxer) == "mp4") av_dict_set(&Options, "movflags", "+faststart", 0);
  Code = avformat_write_header(Out, &Options);
  av_dict_free(&Options);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));

  const size_t Bytes = size_t(Settings.Width) * Settings.Height * 3;
  Buffers.resize(std::max(1, Settings.QueueFrames));
  for (size_t I = 0; I < Buffers.size(); ++I) {
    Buffers[I].resize(Bytes);
    Free.push_back(static_cast<int>(I));
  }
  Worker = std::thread([this] { Run(true); });
}

void TImpl::OpenVideo() {
  const AVCodec* Codec = avcodec_find_encoder_by_name("libx264");
  if (!Codec) throw EOrreryError("Cannot write \"" + Settings.FileName + "\": FFmpeg has no libx264 encoder");
  VideoStream = avformat_new_stream(Out, nullptr);
  Video = avcodec_alloc_context3(Codec);
  Video->width = Settings.Width;
  Video->height = Settings.Height;
  Video->pix_fmt = AV_PIX_FMT_YUV420P;
  Video->time_base = AVRational{TVideoEncoder::FrameRateDen, TVideoEncoder::FrameRateNum};
  Video->framerate = AVRational{TVideoEncoder::FrameRateNum, TVideoEncoder::FrameRateDen};
  Video->sample_aspect_ratio = AVRational{1, 1};
  // The frames are converted with BT.601's matrix, in limited range: say so, so players undo
  // it, and say where each 2 x 2 block's colour sits.
  Video->colorspace = AVCOL_SPC_SMPTE170M;
  Video->color_range = AVCOL_RANGE_MPEG;
  Video->chroma_sample_location = AVCHROMA_LOC_CENTER;
  Video->color_primaries = AVCOL_PRI_BT709;
  Video->color_trc = AVCOL_TRC_IEC61966_2_1;
  if (Out->oformat->flags & AVFMT_GLOBALHEADER) Video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* Options = nullptr;
  av_dict_set(&Options, "preset", Settings.Preset.c_str(), 0);
  av_dict_set(&Options, "crf", std::to_string(Settings.Crf).c_str(), 0);
  if (!Settings.Tune.empty()) av_dict_set(&Options, "tune", Settings.Tune.c_str(), 0);
  if (Settings.Threads > 0) av_dict_set(&Options, "threads", std::to_string(Settings.Threads).c_str(), 0);
  av_dict_set(&Options, "chromaoffset", std::to_string(Settings.ChromaQpOffset).c_str(), 0);
  const int Code = avcodec_open2(Video, Codec, &Options);
  av_dict_free(&Options);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  avcodec_parameters_from_context(VideoStream->codecpar, Video);
  VideoStream->time_base = Video->time_base;
  VideoStream->avg_frame_rate = Video->framerate;
  VideoStream->r_frame_rate = Video->framerate;

  Yuv = av_frame_alloc();
  Yuv->format = AV_PIX_FMT_YUV420P;
  Yuv->width = Settings.Width;
  Yuv->height = Settings.Height;
  Packet = av_packet_alloc();
  if (av_frame_get_buffer(Yuv, 0) < 0 || !Packet)
    throw EOrreryError(CannotWrite(AVERROR(ENOMEM)));
}

void TImpl::OpenAudio() {
  Sound = std::make_unique<TSoundInput>(Settings.SoundFile);
  const AVCodec* Codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!Codec) throw EOrreryError("Cannot write \"" + Settings.FileName + "\": FFmpeg has no AAC encoder");
  AudioStream = avformat_new_stream(Out, nullptr);
  Audio = avcodec_alloc_context3(Codec);
  Audio->sample_fmt = Codec->sample_fmts ? Codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  Audio->sample_rate = Sound->Decoder->sample_rate;
  if (Sound->Decoder->ch_layout.nb_channels >= 2) {
    av_channel_layout_default(&Audio->ch_layout, 2);
  } else {
    av_channel_layout_default(&Audio->ch_layout, 1);
  }
  Audio->bit_rate = 160000;
  Audio->time_base = AVRational{1, Audio->sample_rate};
  if (Out->oformat->flags & AVFMT_GLOBALHEADER) Audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int Code = avcodec_open2(Audio, Codec, nullptr);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  avcodec_parameters_from_context(AudioStream->codecpar, Audio);
  AudioStream->time_base = Audio->time_base;

  Code = swr_alloc_set_opts2(&Resampler, &Audio->ch_layout, Audio->sample_fmt, Audio->sample_rate,
                             &Sound->Decoder->ch_layout, Sound->Decoder->sample_fmt,
                             Sound->Decoder->sample_rate, 0, nullptr);
  if (Code >= 0) Code = swr_init(Resampler);
  if (Code < 0) throw EOrreryError("Cannot decode \"" + Settings.SoundFile + "\": " + AvError(Code));
  Fifo = av_audio_fifo_alloc(Audio->sample_fmt, Audio->ch_layout.nb_channels, Audio->frame_size * 4);
  Decoded = av_frame_alloc();
  SoundPacket = av_packet_alloc();
  SoundFrame = av_frame_alloc();
  SoundFrame->format = Audio->sample_fmt;
  SoundFrame->sample_rate = Audio->sample_rate;
  SoundFrame->nb_samples = Audio->frame_size;
  av_channel_layout_copy(&SoundFrame->ch_layout, &Audio->ch_layout);
  if (!Fifo || !Decoded || !SoundPacket || av_frame_get_buffer(SoundFrame, 0) < 0)
    throw EOrreryError(CannotWrite(AVERROR(ENOMEM)));
}

void TImpl::Run(bool Background) {
  // The encoder gives way to the renderer. A frame's passes end in points where the renderer
  // waits for both of the rasteriser's threads; at an equal share the scheduler hands the
  // encoder a core in the middle of them, and the other thread and the renderer wait it out.
  // At the lowest priority it takes what the renderer leaves idle (the renderer waits on the
  // driver between passes), and the queue absorbs the difference. Linux keeps a nice value per
  // thread, so this touches no other thread; should it fail, the encoder only competes as
  // before. An unprivileged thread cannot take its priority back, hence the hand-over to a
  // new thread when other programs starve this one.
  if (Background) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BackgroundNiceness);
  while (true) {
    int Index = -1;
    {
      std::unique_lock<std::mutex> Guard(Lock);
      Changed.wait(Guard, [&] { return !Full.empty() || Stopping || (Background && !InBackground); });
      if (Background && !InBackground) {
        WorkerLeft = true;
        Changed.notify_all();
        return;
      }
      if (Full.empty()) return;
      Index = Full.front();
      Full.pop_front();
    }
    double EncodeMs = 0, SoundMs = 0;
    const double CpuStart = ThreadCpuMs();
    if (!HasFailed) {
      try {
        const auto Start = TClock::now();
        EncodeVideo(Buffers[Index].data());
        EncodeMs = MsSince(Start);
        ++FramesDone;
        if (Audio) {
          const auto SoundStart = TClock::now();
          PumpSound(SoundSamplesFor(FramesDone), false);
          SoundMs = MsSince(SoundStart);
        }
      } catch (const std::exception& Error) {
        Fail(Error.what());
      }
    }
    std::lock_guard<std::mutex> Guard(Lock);
    Figures.FramesEncoded = FramesDone;
    Figures.EncodeMs += EncodeMs;
    Figures.SoundMs += SoundMs;
    Figures.ThreadCpuMs += ThreadCpuMs() - CpuStart;
    Free.push_back(Index);
    Changed.notify_all();
  }
}

void TImpl::EncodeVideo(const uint8_t* BottomUp) {
  int Code = av_frame_make_writable(Yuv);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  ConvertRgbToYuv420(BottomUp, Settings.Width, Settings.Height,
                     TYuv420Planes{Yuv->data[0], Yuv->linesize[0], Yuv->data[1], Yuv->linesize[1],
                                   Yuv->data[2], Yuv->linesize[2]});
  Yuv->pts = FramesDone;
  Code = avcodec_send_frame(Video, Yuv);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  Drain(Video, VideoStream, Packet);
}

void TImpl::Drain(AVCodecContext* Codec, AVStream* Stream, AVPacket* Into) {
  while (true) {
    int Code = avcodec_receive_packet(Codec, Into);
    if (Code == AVERROR(EAGAIN) || Code == AVERROR_EOF) return;
    if (Code < 0) throw EOrreryError(CannotWrite(Code));
    av_packet_rescale_ts(Into, Codec->time_base, Stream->time_base);
    Into->stream_index = Stream->index;
    Code = av_interleaved_write_frame(Out, Into);
    if (Code < 0) throw EOrreryError(CannotWrite(Code));
  }
}

// Moves at least one more block of samples into the FIFO, or marks the sound as drained.
void TImpl::DecodeMoreSound() {
  auto Convert = [this](const uint8_t** Input, int Count) {
    const int Room = swr_get_out_samples(Resampler, Count);
    if (Room <= 0) return 0;
    if (Room > ConvertedCapacity) {
      if (Converted) av_freep(&Converted[0]);
      av_freep(&Converted);
      if (av_samples_alloc_array_and_samples(&Converted, nullptr, Audio->ch_layout.nb_channels, Room,
                                             Audio->sample_fmt, 0) < 0)
        throw EOrreryError(CannotWrite(AVERROR(ENOMEM)));
      ConvertedCapacity = Room;
    }
    const int Made = swr_convert(Resampler, Converted, Room, Input, Count);
    if (Made < 0) throw EOrreryError("Cannot decode \"" + Settings.SoundFile + "\": " + AvError(Made));
    if (Made > 0) av_audio_fifo_write(Fifo, reinterpret_cast<void**>(Converted), Made);
    return Made;
  };
  while (true) {
    int Code = avcodec_receive_frame(Sound->Decoder, Decoded);
    if (Code == 0) {
      Convert(const_cast<const uint8_t**>(Decoded->extended_data), Decoded->nb_samples);
      av_frame_unref(Decoded);
      return;
    }
    if (Code == AVERROR_EOF) {
      while (Convert(nullptr, 0) > 0) {
      }
      SoundDrained = true;
      return;
    }
    if (Code != AVERROR(EAGAIN))
      throw EOrreryError("Cannot decode \"" + Settings.SoundFile + "\": " + AvError(Code));
    Code = av_read_frame(Sound->Format, SoundPacket);
    if (Code < 0) {
      avcodec_send_packet(Sound->Decoder, nullptr);  // the end: the decoder gives what it holds
      continue;
    }
    if (SoundPacket->stream_index == Sound->Stream) {
      Code = avcodec_send_packet(Sound->Decoder, SoundPacket);
      // A damaged packet is skipped, as players do.
      if (Code < 0 && Code != AVERROR(EAGAIN) && Code != AVERROR_INVALIDDATA) {
        av_packet_unref(SoundPacket);
        throw EOrreryError("Cannot decode \"" + Settings.SoundFile + "\": " + AvError(Code));
      }
    }
    av_packet_unref(SoundPacket);
  }
}

// Encodes the sound up to sample UpTo: whole encoder frames while recording, and on the
// Final call the short last frame too. Past the end of the music the track is silent.
void TImpl::PumpSound(int64_t UpTo, bool Final) {
  const int FrameSize = Audio->frame_size;
  while (true) {
    const int64_t Left = UpTo - SamplesEncoded;
    const int Take = static_cast<int>(std::min<int64_t>(Left, FrameSize));
    if (Take <= 0 || (Take < FrameSize && !Final)) break;
    while (av_audio_fifo_size(Fifo) < Take && !SoundDrained) DecodeMoreSound();
    if (av_audio_fifo_size(Fifo) < Take) {
      // The music has ended: silence.
      const int Missing = Take - av_audio_fifo_size(Fifo);
      av_frame_make_writable(SoundFrame);
      av_samples_set_silence(SoundFrame->data, 0, Missing, Audio->ch_layout.nb_channels,
                             Audio->sample_fmt);
      av_audio_fifo_write(Fifo, reinterpret_cast<void**>(SoundFrame->data), Missing);
    }
    EncodeSound(Take);
  }
}

void TImpl::EncodeSound(int Samples) {
  int Code = av_frame_make_writable(SoundFrame);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  SoundFrame->nb_samples = Samples;
  av_audio_fifo_read(Fifo, reinterpret_cast<void**>(SoundFrame->data), Samples);
  SoundFrame->pts = SamplesEncoded;
  SamplesEncoded += Samples;
  Code = avcodec_send_frame(Audio, SoundFrame);
  if (Code < 0) throw EOrreryError(CannotWrite(Code));
  Drain(Audio, AudioStream, SoundPacket);
}

// Called by the caller's thread, starved of free buffers: the background worker finishes the
// frame it holds and stops, and a thread at the caller's own priority carries on.
void TImpl::MoveWorkToNormalPriority(std::unique_lock<std::mutex>& Guard) {
  if (!InBackground) return;
  InBackground = false;
  Changed.notify_all();
  Changed.wait(Guard, [this] { return WorkerLeft; });
  Guard.unlock();
  Worker.join();
  const int NextFrame = FramesDone + 1;  // no worker runs until the next one starts
  Worker = std::thread([this] { Run(false); });
  Guard.lock();
  Figures.NormalPriorityFromFrame = NextFrame;
}

void TImpl::StopWorker() {
  {
    std::lock_guard<std::mutex> Guard(Lock);
    Stopping = true;
    Changed.notify_all();
  }
  if (Worker.joinable()) Worker.join();
}

void TImpl::Close() {
  if (Out) {
    if (Out->pb) avio_closep(&Out->pb);
    avformat_free_context(Out);
    Out = nullptr;
  }
  avcodec_free_context(&Video);
  avcodec_free_context(&Audio);
  av_frame_free(&Yuv);
  av_packet_free(&Packet);
  swr_free(&Resampler);
  if (Fifo) av_audio_fifo_free(Fifo);
  Fifo = nullptr;
  av_frame_free(&Decoded);
  av_frame_free(&SoundFrame);
  av_packet_free(&SoundPacket);
  if (Converted) av_freep(&Converted[0]);
  av_freep(&Converted);
  Sound.reset();
}

// The writer behind TVideoEncoder: the settings' file, its temporary name and the thread
// that converts, encodes and writes.
class TFfmpegVideoWriter : public IVideoWriter {
 public:
  explicit TFfmpegVideoWriter(const TVideoSettings& Settings);
  ~TFfmpegVideoWriter() override;
  uint8_t* AcquireFrame() override;
  void SubmitFrame() override;
  double WaitedMs() const override;
  bool Failed() const override;
  std::string Error() const override;
  int Finish() override;
  void Abandon() override;
  TEncoderFigures Figures() const override;
  size_t QueueBytes() const override;

 private:
  std::unique_ptr<TImpl> Impl_;
};

TFfmpegVideoWriter::TFfmpegVideoWriter(const TVideoSettings& Settings) : Impl_(std::make_unique<TImpl>()) {
  Impl_->Settings = Settings;
  try {
    Impl_->Open();
  } catch (...) {
    Abandon();
    throw;
  }
}

TFfmpegVideoWriter::~TFfmpegVideoWriter() {
  if (!Impl_->Finished) Abandon();
}

uint8_t* TFfmpegVideoWriter::AcquireFrame() {
  const auto Start = TClock::now();
  std::unique_lock<std::mutex> Guard(Impl_->Lock);
  auto Ready = [this] { return !Impl_->Free.empty() || Impl_->HasFailed; };
  if (!Impl_->Changed.wait_for(Guard, Impl_->StarvedAfter(), Ready)) {
    Impl_->MoveWorkToNormalPriority(Guard);
    Impl_->Changed.wait(Guard, Ready);
  }
  Impl_->WaitedMs += MsSince(Start);
  if (Impl_->HasFailed) return nullptr;
  Impl_->Acquired = Impl_->Free.front();
  Impl_->Free.pop_front();
  return Impl_->Buffers[Impl_->Acquired].data();
}

void TFfmpegVideoWriter::SubmitFrame() {
  std::lock_guard<std::mutex> Guard(Impl_->Lock);
  if (Impl_->Acquired < 0) return;
  Impl_->Full.push_back(Impl_->Acquired);
  Impl_->Acquired = -1;
  Impl_->Changed.notify_all();
}

double TFfmpegVideoWriter::WaitedMs() const {
  std::lock_guard<std::mutex> Guard(Impl_->Lock);
  return Impl_->WaitedMs;
}

bool TFfmpegVideoWriter::Failed() const { return Impl_->HasFailed; }

std::string TFfmpegVideoWriter::Error() const {
  std::lock_guard<std::mutex> Guard(Impl_->Lock);
  return Impl_->ErrorText;
}

int TFfmpegVideoWriter::Finish() {
  TImpl& I = *Impl_;
  I.StopWorker();
  try {
    if (I.HasFailed) throw EOrreryError(I.ErrorText);
    // The frames the encoder still holds, then the sound up to the end of the last frame.
    int Code = avcodec_send_frame(I.Video, nullptr);
    if (Code < 0) throw EOrreryError(I.CannotWrite(Code));
    I.Drain(I.Video, I.VideoStream, I.Packet);
    if (I.Audio) {
      I.PumpSound(I.SoundSamplesFor(I.FramesDone), true);
      Code = avcodec_send_frame(I.Audio, nullptr);
      if (Code < 0) throw EOrreryError(I.CannotWrite(Code));
      I.Drain(I.Audio, I.AudioStream, I.SoundPacket);
    }
    Code = av_write_trailer(I.Out);
    if (Code < 0) throw EOrreryError(I.CannotWrite(Code));
    if (I.Out->pb->error < 0) throw EOrreryError(I.CannotWrite(I.Out->pb->error));
    Code = avio_closep(&I.Out->pb);
    if (Code < 0) throw EOrreryError(I.CannotWrite(Code));
    if (std::rename(I.PartName.c_str(), I.Settings.FileName.c_str()) != 0)
      throw EOrreryError(I.CannotWrite(AVERROR(errno)));
  } catch (...) {
    Abandon();
    throw;
  }
  I.Finished = true;
  I.Close();
  return I.FramesDone;
}

void TFfmpegVideoWriter::Abandon() {
  TImpl& I = *Impl_;
  I.StopWorker();
  const bool Opened = I.Out && I.Out->pb;
  I.Close();
  if (Opened) ::unlink(I.PartName.c_str());
  I.Finished = true;
}

TEncoderFigures TFfmpegVideoWriter::Figures() const {
  std::lock_guard<std::mutex> Guard(Impl_->Lock);
  return Impl_->Figures;
}

size_t TFfmpegVideoWriter::QueueBytes() const {
  size_t Bytes = 0;
  for (const auto& Buffer : Impl_->Buffers) Bytes += Buffer.size();
  return Bytes;
}

IVideoWriter* OpenWriter(const TVideoSettings& Settings) { return new TFfmpegVideoWriter(Settings); }

const TVideoModule Module = {TVideoModule::CurrentVersion, OpenWriter, SoundLength};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TVideoModule* OrreryVideoModule() {
  return &Module;
}
