#include "app/Recorder.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/RecordProgress.h"
#include "platform/Errors.h"
#include "platform/FrameReader.h"
#include "platform/GLInfo.h"
#include "platform/MonotonicClock.h"
#include "platform/ProcessProbes.h"
#include "platform/StopSignals.h"
#include "render/gl1/SceneState.h"
#include "video/VideoEncoder.h"

namespace {

constexpr double FrameSeconds = 0.030;  // one tick of the frame timer

double Mb(double Bytes) { return Bytes / (1024.0 * 1024.0); }

// One recording: the form's frame observer and present hook.
class TRecording : public TFrameObserver {
 public:
  TRecording(TForm1& Form1, TVideoEncoder& Encoder, int Frames, int Width, int Height)
      : Form1_(Form1), Encoder_(Encoder), Frames_(Frames), Width_(Width), Height_(Height),
        Reader_(Width, Height), Progress_(stderr, isatty(fileno(stderr)) != 0, Frames) {}

  void FrameStarting() override {
    FrameStart_ = MonotonicNow();
    if (SceneMotion.FrameCount == 0) {
      Start_ = FrameStart_;
      StartCpuMs_ = ProcessCpuMilliseconds();
    }
  }
  void FrameEnded(int) override {}

  // In place of the buffer swap: frame k is read into a pixel buffer and frame k - 1's
  // pixels, read one frame ago, go to the encoder. The last frame (or the one during which
  // a stop was asked for) hands over everything and ends the run after it.
  void Present() {
    const auto Finished = MonotonicNow();
    RenderMs_ += MsBetween(FrameStart_, Finished);
    const int K = SceneMotion.FrameCount;  // this frame's number, 1 for the first
    try {
      Reader_.Start();
      const bool Stop = StopSignal() != 0 || Encoder_.Failed();
      const bool Last = K >= Frames_ || Stop;
      while (Reader_.Pending() > (Last ? 0 : 1) && HandOver()) {
      }
      if (Last) {
        Reader_.Release();
        if (K < Frames_) Form1_.SetFramesLimit(K);  // the form closes after this frame
      }
    } catch (const std::exception& Error) {
      Problem_ = Error.what();
      Reader_.Release();
      Form1_.SetFramesLimit(K);
    }
    ReadMs_ += MsBetween(Finished, MonotonicNow());
    Progress_.Update(K, MsBetween(Start_, MonotonicNow()) / 1000.0);
    if (K == std::min(Frames_, 300)) EarlyResidentKb_ = ResidentKilobytes();
  }

  // Finishes the file (or removes it) and says how it went. Returns the exit status.
  int End(const std::string& FileName, const TVideoSettings& Settings) {
    Progress_.End();
    const long EndResidentKb = ResidentKilobytes();
    const int Signal = StopSignal();
    if (Problem_.empty() && Encoder_.Failed()) Problem_ = Encoder_.Error();
    if (!Problem_.empty()) {
      Encoder_.Abandon();
      std::fprintf(stderr, "orrery: %s; no video was written\n", Problem_.c_str());
      return 1;
    }
    if (Handed_ == 0) {
      Encoder_.Abandon();
      std::fprintf(stderr, "orrery: stopped before the first frame was finished; no video was written\n");
      return Signal ? StopStatus(Signal) : 1;
    }
    int Written = 0;
    // A recording stopped short never takes the place of a file already under its name: the
    // old file stays and the frames go beside it, under the name the message gives.
    std::string KeptAs = FileName;
    try {
      Written = Signal && Handed_ < Frames_ ? Encoder_.FinishBeside(KeptAs) : Encoder_.Finish();
    } catch (const std::exception& Error) {
      std::fprintf(stderr, "orrery: %s; no video was written\n", Error.what());
      return 1;
    }
    const double WallMs = MsBetween(Start_, MonotonicNow());
    const double CpuMs = ProcessCpuMilliseconds() - StartCpuMs_;
    if (Written < Frames_) {
      std::fprintf(stderr,
                   "orrery: stopped after frame %d of %d: \"%s\" holds frames 1 to %d (%.2f s) "
                   "and plays to its end%s\n",
                   Written, Frames_, KeptAs.c_str(), Written, Written * FrameSeconds,
                   KeptAs == FileName ? "" : ("; \"" + FileName + "\" was left as it was").c_str());
    }
    const TEncoderFigures Figures = Encoder_.Figures();
    const int N = Written > 0 ? Written : 1;
    const int Rendered = SceneMotion.FrameCount;
    std::printf("recorded \"%s\": %d frames (%.2f s of video) at %d x %d in %.2f s, "
                "%.1f frames a second, %.1f ms a frame\n",
                KeptAs.c_str(), Written, Written * FrameSeconds, Width_, Height_, WallMs / 1000,
                Written / (WallMs / 1000), WallMs / N);
    std::printf("  per frame: render %.1f ms, read-back and hand-over %.1f ms (of which %.1f ms "
                "waiting for the encoder); on the encoder's thread: picture %.1f ms, sound %.1f ms, "
                "CPU %.1f ms\n",
                RenderMs_ / Rendered, ReadMs_ / Rendered, Encoder_.WaitedMs() / Rendered,
                Figures.EncodeMs / N, Figures.SoundMs / N, Figures.ThreadCpuMs / N);
    // The whole process's CPU time from the first frame to the finished file: on a busy
    // machine it stays near what recording costs while the wall-clock time grows with the
    // wait for a core (compare --benchmark's frame CPU time).
    std::printf("  CPU time a frame, all threads: %.1f ms\n", CpuMs / N);
    const std::string BFrames =
        Settings.BFrames >= 0 ? " with " + std::to_string(Settings.BFrames) + " B-frames" : "";
    std::printf("  frames held: %d in the encoder's queue (%.1f MB) and %d read-back buffers "
                "(%.1f MB); x264 preset %s%s, crf %d, chroma offset %d, %d thread(s)\n",
                Settings.QueueFrames, Mb(double(Encoder_.QueueBytes())),
                Reader_.UsesPixelBuffers() ? TFrameReader::BufferCount : 1,
                Mb(double(Reader_.BufferBytes())), Settings.Preset.c_str(), BFrames.c_str(), Settings.Crf, Settings.ChromaQpOffset, Settings.Threads);
    if (Figures.NormalPriorityFromFrame > 0)
      std::printf("  the encoder left the lowest priority at frame %d: other programs kept the "
                  "machine busy\n",
                  Figures.NormalPriorityFromFrame);
    std::printf("  resident memory: %.1f MB after frame %d, %.1f MB at the end\n",
                EarlyResidentKb_ / 1024.0, std::min(Frames_, 300), EndResidentKb / 1024.0);
    std::fflush(stdout);
    return Signal && Written < Frames_ ? StopStatus(Signal) : 0;
  }

 private:
  // Moves the oldest pending frame into the encoder's queue. False once the encoder failed.
  bool HandOver() {
    uint8_t* Buffer = Encoder_.AcquireFrame();
    if (!Buffer) {
      Reader_.Release();
      return false;
    }
    Reader_.Collect(Buffer);
    Encoder_.SubmitFrame();
    ++Handed_;
    return true;
  }

  TForm1& Form1_;
  TVideoEncoder& Encoder_;
  int Frames_, Width_, Height_;
  TFrameReader Reader_;
  TRecordProgress Progress_;
  TInstant Start_, FrameStart_;
  int Handed_ = 0;
  double RenderMs_ = 0, ReadMs_ = 0, StartCpuMs_ = 0;
  long EarlyResidentKb_ = 0;
  std::string Problem_;
};

}  // namespace

int FramesForMusic(const std::string& MusicFile) {
  const double Seconds = SoundDurationSeconds(MusicFile);
  const double Frames = std::ceil(Seconds / FrameSeconds - 1e-6);
  return Frames < 1 ? 1 : static_cast<int>(Frames);
}

std::string PictureSizeProblem(int Width, int Height, int ClientWidth, int ClientHeight) {
  const TGLDrawingLimits Limits = GLDrawingLimits();
  const int Viewport[2] = {Limits.ViewportWidth, Limits.ViewportHeight}, Texture = Limits.TextureSide;
  const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
  if (Width > Viewport[0] || Height > Viewport[1] || Width > Texture || Height > Texture)
    return "--size " + Size + " is too large for this OpenGL (largest viewport " +
           std::to_string(Viewport[0]) + " x " + std::to_string(Viewport[1]) + ", largest texture " +
           std::to_string(Texture) + ")";
  if (ClientWidth != Width || ClientHeight != Height)
    return "--size " + Size + ": the window system made the drawing area " +
           std::to_string(ClientWidth) + " x " + std::to_string(ClientHeight);
  return "";
}

int RecordVideo(TForm1& Form1, const TCommandLine& Command) {
  TVideoSettings Settings;
  Settings.FileName = Command.Record;
  Settings.Width = Form1.ClientWidth();
  Settings.Height = Form1.ClientHeight();
  Settings.Crf = Command.Crf;
  Settings.Verbose = Command.Verbose;
  if (!Command.Preset.empty()) {
    Settings.Preset = Command.Preset;
    Settings.BFrames = -1;
  }
  Settings.SoundFile = Form1.MediaPlayer1.FileName();
  std::unique_ptr<TVideoEncoder> Encoder;
  int Frames = Command.Frames;
  try {
    if (Frames == 0) Frames = FramesForMusic(Settings.SoundFile);
    Encoder = std::make_unique<TVideoEncoder>(Settings);
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery: %s\n", Error.what());
    Form1.Close();
    return 1;
  }

  int Status = 0;
  {
    // A stop signal (platform/StopSignals.h) ends the recording after the frame being drawn,
    // with the frames finished so far in the file; one that came during start-up, before the
    // first frame.
    TRecording Recording(Form1, *Encoder, Frames, Settings.Width, Settings.Height);
    Form1.SetFramesLimit(Frames);
    Form1.SetFrameObserver(&Recording);
    Form1.SetPresentHook([&Recording] { Recording.Present(); });
    Form1.ShowAndRun();
    Form1.SetPresentHook(nullptr);
    Form1.SetFrameObserver(nullptr);
    Status = Recording.End(Command.Record, Settings);
  }
  return Status;
}
