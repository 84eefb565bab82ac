// The video encoder, read back with FFmpeg's demuxers and decoders: streams, codecs, size,
// frame count and times, the sound's length and start, each frame's picture, and the
// settings it refuses without leaving a file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "assets/writers/Mp3Writer.h"
#include "platform/Errors.h"
#include "video/VideoEncoder.h"
#include "video/ffmpeg/VideoProbe.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int Width = 320, Height = 180;
constexpr double FrameSeconds = 0.030;  // one frame

// Frame Number's picture: a soft gradient with a bright square that moves 4 pixels a frame,
// so every frame differs from its neighbours. Top row first.
TRgbImage Picture(int Number) {
  TRgbImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.Pixels.resize(Width * Height * 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      uint8_t* P = &Image.Pixels[(Y * Width + X) * 3];
      const bool Square = X >= 4 * Number % (Width - 40) && X < 4 * Number % (Width - 40) + 40 &&
                          Y >= 70 && Y < 110;
      P[0] = Square ? 250 : static_cast<uint8_t>(X * 200 / Width);
      P[1] = Square ? 240 : static_cast<uint8_t>(Y * 200 / Height);
      P[2] = Square ? 30 : 90;
    }
  return Image;
}

// Hands the picture to the encoder in GL's order (bottom row first).
void Submit(TVideoEncoder& Encoder, const TRgbImage& Image) {
  uint8_t* Buffer = Encoder.AcquireFrame();
  ASSERT_NE(Buffer, nullptr) << Encoder.Error();
  const size_t Row = size_t(Image.Width) * 3;
  for (int Y = 0; Y < Image.Height; ++Y)
    std::memcpy(Buffer + (Image.Height - 1 - Y) * Row, &Image.Pixels[Y * Row], Row);
  Encoder.SubmitFrame();
}

// Every name in Dir.
std::vector<std::string> Names(const std::string& Dir) {
  std::vector<std::string> Result;
  for (const auto& Entry : fs::directory_iterator(Dir)) Result.push_back(Entry.path().filename());
  std::sort(Result.begin(), Result.end());
  return Result;
}

// Settings for a Width x Height video written to File, with Sound as its track ("" none).
TVideoSettings SettingsFor(const std::string& File, const std::string& Sound = "") {
  TVideoSettings Settings;
  Settings.FileName = File;
  Settings.Width = Width;
  Settings.Height = Height;
  Settings.SoundFile = Sound;
  return Settings;
}

// Records pictures 1 to Frames with Settings; the frames in the finished file.
int Record(const TVideoSettings& Settings, int Frames) {
  TVideoEncoder Encoder(Settings);
  for (int K = 1; K <= Frames; ++K) Submit(Encoder, Picture(K));
  return Encoder.Finish();
}

// The preset and the B-frames reach x264: the default, "ultrafast" with B-frames, makes a
// stream that reorders its frames, x264's own "ultrafast" one that does not, and a preset
// that has B-frames of its own keeps them.
struct TEncoderChoice {
  const char* Name;
  std::string Preset;
  int BFrames;
  bool Reorders;
};

void PrintTo(const TEncoderChoice& Choice, std::ostream* Out) { *Out << Choice.Name; }

class VideoEncoderChoices : public ::testing::TestWithParam<TEncoderChoice> {};

TEST_P(VideoEncoderChoices, ReachTheEncoder) {
  TTempDir Dir;
  TVideoSettings Settings = SettingsFor(Dir.File("clip.mp4"));
  Settings.Preset = GetParam().Preset;
  Settings.BFrames = GetParam().BFrames;
  ASSERT_EQ(Record(Settings, 12), 12);
  const TVideoFileInfo Info = ProbeVideoFile(Settings.FileName);
  ASSERT_EQ(Info.FramePts.size(), 12u);
  EXPECT_EQ(Info.ReorderDepth > 0, GetParam().Reorders) << Info.ReorderDepth;
}

INSTANTIATE_TEST_SUITE_P(Presets, VideoEncoderChoices,
                         ::testing::Values(TEncoderChoice{"Default", TVideoSettings().Preset, TVideoSettings().BFrames, true},
                                           TEncoderChoice{"X264sOwnUltrafast", "ultrafast", -1, false},
                                           TEncoderChoice{"SuperfastKeepsItsOwn", "superfast", -1, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class VideoEncoderFormats : public ::testing::TestWithParam<std::string> {};

TEST_P(VideoEncoderFormats, WritesFramesAndSoundInStepReadBack) {
  TTempDir Dir;
  WriteMp3File(Dir.File("tone.mp3"), MakeTone(3.0, 440.0));
  const TVideoSettings Settings = SettingsFor(Dir.File("clip" + GetParam()), Dir.File("tone.mp3"));
  constexpr int Frames = 45;
  {
    TVideoEncoder Encoder(Settings);
    for (int K = 1; K <= Frames; ++K) Submit(Encoder, Picture(K));
    EXPECT_EQ(Encoder.Finish(), Frames);
    const TEncoderFigures Figures = Encoder.Figures();
    EXPECT_EQ(Figures.FramesEncoded, Frames);
    // The encoder thread's CPU time is its own: some, and never more than the time it took.
    EXPECT_GT(Figures.ThreadCpuMs, 0.0);
    EXPECT_LE(Figures.ThreadCpuMs, Figures.EncodeMs + Figures.SoundMs + Frames * 0.5);
  }
  // The finished file under its name, no temporary one beside it.
  EXPECT_EQ(Names(Dir.Path()), (std::vector<std::string>{"clip" + GetParam(), "tone.mp3"}));

  const TVideoFileInfo Info = ProbeVideoFile(Settings.FileName);
  EXPECT_EQ(Info.VideoCodec, "h264");
  EXPECT_EQ(Info.PixelFormat, "yuv420p");
  // What the pixels are, said alike by every tag: the screen's own values (BT.709's primaries,
  // sRGB's curve) through BT.709's matrix, in limited range. (The decoded frames below are
  // converted back by those tags, so pixels and tags must agree.)
  EXPECT_EQ(Info.ColourMatrix, "bt709");
  EXPECT_EQ(Info.ColourPrimaries, "bt709");
  EXPECT_EQ(Info.ColourTransfer, "iec61966-2-1");
  EXPECT_EQ(Info.ColourRange, "tv");
  EXPECT_EQ(Info.ChromaLocation, "center");
  EXPECT_EQ(Info.Width, Width);
  EXPECT_EQ(Info.Height, Height);
  EXPECT_EQ(Info.FrameRateNum * 3, Info.FrameRateDen * 100) << Info.FrameRateNum << "/" << Info.FrameRateDen;
  ASSERT_EQ(Info.FramePts.size(), size_t(Frames));
  // Frame k starts exactly (k - 1) x 30 ms after the first, which starts at 0.
  for (int K = 0; K < Frames; ++K)
    EXPECT_EQ((Info.FramePts[K] - Info.FramePts[0]) * Info.TimeBaseNum * 100, int64_t(K) * 3 * Info.TimeBaseDen)
        << "frame " << K + 1;
  // Both streams start at 0, in either container.
  EXPECT_EQ(Info.FramePts[0], 0);
  EXPECT_EQ(Info.VideoStart, 0.0);

  ASSERT_TRUE(Info.HasSound);
  EXPECT_EQ(Info.SoundCodec, "aac");
  EXPECT_EQ(Info.SampleRate, 44100);
  EXPECT_EQ(Info.Channels, 2);
  // The sound starts with the first frame and lasts as long as the frames, within a frame.
  EXPECT_NEAR(Info.SoundStart, 0.0, 0.001);
  EXPECT_NEAR(Info.SoundEnd - Info.VideoStart, Frames * FrameSeconds, FrameSeconds);

  // Each decoded frame is the picture that was handed in, within the codec's loss, and not
  // its neighbour.
  const auto Decoded = DecodeVideoFrames(Settings.FileName, {1, 2, 23, 45});
  ASSERT_EQ(Decoded.size(), 4u);
  for (const auto& [K, Image] : Decoded) {
    EXPECT_GE(Psnr(Image, Picture(K)), 35.0) << "frame " << K;
    EXPECT_LT(Psnr(Image, Picture(K + 1)), Psnr(Image, Picture(K)) - 5) << "frame " << K;
  }
}

INSTANTIATE_TEST_SUITE_P(Extensions, VideoEncoderFormats, ::testing::Values(".mp4", ".mkv", ".MP4"),
                         [](const auto& Info) {
                           std::string Name = Info.param.substr(1);
                           return Name == "MP4" ? std::string("UpperMp4") : Name;
                         });

// Where the music turns loud, the video's sound does at the same time after the first
// frame as the music file's does after its start, in both containers (AAC's encoder puts a
// block of its own before the music: MP4 says to skip it, Matroska cannot).
class VideoSoundInStep : public ::testing::TestWithParam<std::string> {};

// The time of the first sample at half the peak or more.
double OnsetSeconds(const TDecodedSound& Sound) {
  float Peak = 0;
  for (float Sample : Sound.Samples) Peak = std::max(Peak, std::fabs(Sample));
  for (size_t I = 0; I < Sound.Samples.size(); ++I)
    if (std::fabs(Sound.Samples[I]) >= Peak / 2) return Sound.Start + double(I) / Sound.SampleRate;
  return -1;
}

TEST_P(VideoSoundInStep, TheMusicTurnsLoudAsInItsFile) {
  TTempDir Dir;
  TPcmStereo Music = MakeTone(1.0, 440.0);
  // Silence for the first 0.4 s, then the tone at once.
  const size_t Quiet = size_t(0.4 * Music.SampleRate);
  for (size_t I = 0; I < Music.Left.size(); ++I) {
    const auto Value = static_cast<int16_t>(I < Quiet ? 0 : 20000 * std::sin(2 * M_PI * 440.0 * I / Music.SampleRate));
    Music.Left[I] = Music.Right[I] = Value;
  }
  WriteMp3File(Dir.File("step.mp3"), Music);
  const TVideoSettings Settings = SettingsFor(Dir.File("clip" + GetParam()), Dir.File("step.mp3"));
  Record(Settings, 30);
  const double InFile = OnsetSeconds(DecodeSound(Settings.SoundFile));
  ASSERT_NEAR(InFile, 0.4, 0.05);
  const double InVideo = OnsetSeconds(DecodeSound(Settings.FileName)) - ProbeVideoFile(Settings.FileName).VideoStart;
  EXPECT_NEAR(InVideo, InFile, 0.003);
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoSoundInStep, ::testing::Values(".mp4", ".mkv"),
                         [](const auto& Info) { return Info.param.substr(1); });

TEST(VideoEncoder, SoundShorterThanTheFramesGoesOnSilent) {
  TTempDir Dir;
  WriteMp3File(Dir.File("tone.mp3"), MakeTone(0.5, 440.0));
  const TVideoSettings Settings = SettingsFor(Dir.File("clip.mkv"), Dir.File("tone.mp3"));
  constexpr int Frames = 40;  // 1.2 s
  Record(Settings, Frames);
  const TVideoFileInfo Info = ProbeVideoFile(Settings.FileName);
  EXPECT_EQ(Info.FramePts.size(), size_t(Frames));
  EXPECT_NEAR(Info.SoundEnd - Info.VideoStart, Frames * 0.030, 0.030);
}

TEST(VideoEncoder, SoundDurationOfAnMp3) {
  TTempDir Dir;
  WriteMp3File(Dir.File("tone.mp3"), MakeTone(2.0, 440.0));
  EXPECT_NEAR(SoundDurationSeconds(Dir.File("tone.mp3")), 2.0, 0.06);
  EXPECT_THROW(SoundDurationSeconds(Dir.File("missing.mp3")), EOrreryError);
  ASSERT_EQ(mkfifo(Dir.File("fifo.mp3").c_str(), 0600), 0);
  try {
    SoundDurationSeconds(Dir.File("fifo.mp3"));
    FAIL() << "read a FIFO";
  } catch (const EOrreryError& Error) {
    EXPECT_EQ(std::string(Error.what()), "Cannot read \"" + Dir.File("fifo.mp3") + "\": not a regular file");
  }
}

TEST(VideoEncoder, AbandonedRecordingLeavesNoFile) {
  TTempDir Dir;
  const TVideoSettings Settings = SettingsFor(Dir.File("clip.mp4"));
  {
    TVideoEncoder Encoder(Settings);
    for (int K = 1; K <= 5; ++K) Submit(Encoder, Picture(K));
    const auto Written = Names(Dir.Path());
    ASSERT_EQ(Written.size(), 1u);
    EXPECT_TRUE(IsVideoPartName(Dir.File(Written[0]), Settings.FileName)) << Written[0];
  }  // destroyed without Finish
  EXPECT_TRUE(Names(Dir.Path()).empty());
}

// Whatever FFmpeg would read as a protocol ("pipe:1" is standard output, "file:" strips
// itself off, an unknown "my:" is refused), a name given to the encoder or the reader is a
// file in the working directory, with that very name.
class VideoFileNamesAreNotUrls : public ::testing::TestWithParam<std::string> {};

TEST_P(VideoFileNamesAreNotUrls, TheVideoAndItsSoundAreFilesOfThatName) {
  TTempDir Dir;
  TScopedWorkingDir InDir(Dir.Path());
  WriteMp3File(Dir.File("my:tone.mp3"), MakeTone(0.5, 440.0));
  const TVideoSettings Settings = SettingsFor(GetParam(), "my:tone.mp3");
  EXPECT_NEAR(SoundDurationSeconds(Settings.SoundFile), 0.5, 0.06);
  EXPECT_EQ(Record(Settings, 3), 3);
  std::vector<std::string> Expected = {GetParam(), "my:tone.mp3"};
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(Names(Dir.Path()), Expected);
  const TVideoFileInfo Info = ProbeVideoFile(GetParam());
  EXPECT_EQ(Info.FramePts.size(), 3u);
  EXPECT_TRUE(Info.HasSound);
}

INSTANTIATE_TEST_SUITE_P(Names, VideoFileNamesAreNotUrls,
                         ::testing::Values("my:clip.mp4", "pipe:1.mkv", "file:clip.mkv"),
                         [](const auto& Info) {
                           std::string Name;
                           for (char C : Info.param) Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
                           return Name;
                         });

// What stands beside the asked name under the old temporary name, a user's own file or a
// link planted by someone else, is never written through, truncated or renamed: the
// recording writes a file it created itself, and the asked name ends as that file.
class VideoTemporaryFile : public ::testing::TestWithParam<std::string> {};

TEST_P(VideoTemporaryFile, NeverTakesOverWhatStandsBesideTheTarget) {
  TTempDir Dir;
  Dir.Write("victim.txt", std::string("data\n"));
  const std::string Neighbour = Dir.File("clip.mp4.part");
  if (GetParam() == "link") fs::create_symlink(Dir.File("victim.txt"), Neighbour);
  else Dir.Write("clip.mp4.part", std::string("the user's own\n"));
  const TVideoSettings Settings = SettingsFor(Dir.File("clip.mp4"));
  EXPECT_EQ(Record(Settings, 3), 3);
  EXPECT_TRUE(ReadTextFile(Dir.File("victim.txt")) == "data\n") << "the link was written through";
  if (GetParam() == "link") {
    EXPECT_TRUE(fs::is_symlink(Neighbour));
  } else {
    EXPECT_EQ(ReadTextFile(Neighbour), "the user's own\n");
  }
  EXPECT_FALSE(fs::is_symlink(Settings.FileName));
  EXPECT_EQ(ProbeVideoFile(Settings.FileName).FramePts.size(), 3u);
  EXPECT_EQ(Names(Dir.Path()), (std::vector<std::string>{"clip.mp4", "clip.mp4.part", "victim.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Neighbours, VideoTemporaryFile, ::testing::Values("link", "file"));

// The last step, the rename to the asked name, fails (a folder took the name meanwhile): the
// message says why, and the temporary file goes too.
TEST(VideoEncoder, FailedFinalRenameLeavesNoFile) {
  TTempDir Dir;
  const TVideoSettings Settings = SettingsFor(Dir.File("clip.mkv"));
  TVideoEncoder Encoder(Settings);
  for (int K = 1; K <= 3; ++K) Submit(Encoder, Picture(K));
  fs::create_directory(Settings.FileName);
  Dir.Write("clip.mkv/inside.txt", std::string("x"));
  try {
    Encoder.Finish();
    FAIL() << "finished";
  } catch (const EOrreryError& Error) {
    EXPECT_NE(std::string(Error.what()).find("Cannot write \"" + Settings.FileName + "\": Is a directory"), std::string::npos)
        << Error.what();
  }
  EXPECT_EQ(Names(Dir.Path()), std::vector<std::string>{"clip.mkv"});
}

// With every core kept busy by threads at the normal priority, the encoder's thread at the
// lowest priority would get almost no time and recording would crawl: once the caller has
// waited on it too long, its work moves to a thread at the normal priority, and the file is
// whole. Noise at 1280 x 720 costs x264 several milliseconds a frame, so a starved frame
// takes far longer than the caller's patience.
TEST(VideoEncoder, StarvedEncoderMovesToTheNormalPriority) {
  TTempDir Dir;
  TVideoSettings Settings;
  Settings.FileName = Dir.File("clip.mkv");
  Settings.Width = 1280;
  Settings.Height = 720;
  // Each frame encoded as it comes, at a cost that needs the core: x264's own "ultrafast" at
  // crf 14. B-frames or a look-ahead would hold the frames back and do their work in
  // Finish, where nobody waits for a buffer.
  Settings.Preset = "ultrafast";
  Settings.BFrames = -1;
  Settings.Crf = 14;
  TRgbImage Noise{Settings.Width, Settings.Height, std::vector<uint8_t>(size_t(Settings.Width) * Settings.Height * 3)};
  std::mt19937 Random(5);
  for (uint8_t& Byte : Noise.Pixels) Byte = static_cast<uint8_t>(Random());
  constexpr int Frames = 12;

  std::atomic<bool> Busy{true};
  std::vector<std::thread> Spinners;
  // Four busy threads a core: with one a core the scheduler still left a thread at nice 19
  // enough of a share now and then that no wait grew long.
  for (unsigned I = 0; I < 4 * std::max(2u, std::thread::hardware_concurrency()); ++I)
    Spinners.emplace_back([&Busy] {
      while (Busy) {
      }
    });
  int Written = 0;
  TEncoderFigures Figures;
  {
    TVideoEncoder Encoder(Settings);
    for (int K = 1; K <= Frames; ++K) Submit(Encoder, Noise);
    Written = Encoder.Finish();
    Figures = Encoder.Figures();
  }
  Busy = false;
  for (std::thread& Spinner : Spinners) Spinner.join();

  EXPECT_EQ(Written, Frames);
  EXPECT_GE(Figures.NormalPriorityFromFrame, 1);
  EXPECT_LE(Figures.NormalPriorityFromFrame, Frames);
  EXPECT_EQ(ProbeVideoFile(Settings.FileName).FramePts.size(), size_t(Frames));
}

struct TBadCase {
  const char* Name;
  std::string File;   // in the test's folder; "/..." as it stands
  int Width, Height;
  std::string Sound;  // "" none, "missing", "broken", "fifo"
  const char* Said;   // part of the message
  const char* Folder = nullptr;  // made in the test's folder first
};

void PrintTo(const TBadCase& C, std::ostream* Out) { *Out << C.Name; }

class VideoEncoderRefuses : public ::testing::TestWithParam<TBadCase> {};

TEST_P(VideoEncoderRefuses, WithAMessageAndNoFile) {
  const TBadCase& C = GetParam();
  TTempDir Dir;
  TVideoSettings Settings;
  Settings.FileName = C.File[0] == '/' ? C.File : Dir.File(C.File);
  Settings.Width = C.Width;
  Settings.Height = C.Height;
  if (C.Sound == "missing") Settings.SoundFile = Dir.File("none.mp3");
  if (C.Sound == "broken") {
    Dir.Write("broken.mp3", std::string(5000, 'x'));
    Settings.SoundFile = Dir.File("broken.mp3");
  }
  if (C.Sound == "fifo") {
    // Opened for reading, a FIFO waits for a writer that never comes.
    ASSERT_EQ(mkfifo(Dir.File("fifo.mp3").c_str(), 0600), 0);
    Settings.SoundFile = Dir.File("fifo.mp3");
  }
  if (C.Folder) fs::create_directory(Dir.File(C.Folder));
  const auto Before = Names(Dir.Path());
  try {
    TVideoEncoder Encoder(Settings);
    FAIL() << "accepted";
  } catch (const EOrreryError& Error) {
    EXPECT_NE(std::string(Error.what()).find(C.Said), std::string::npos) << Error.what();
  }
  EXPECT_EQ(Names(Dir.Path()), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoEncoderRefuses,
    ::testing::Values(TBadCase{"UnknownExtension", "clip.avi", 320, 180, "", ".mp4, .mkv"},
                      TBadCase{"NoExtension", "clip", 320, 180, "", ".mp4, .mkv"},
                      TBadCase{"OddWidth", "clip.mp4", 321, 180, "", "even sides"},
                      TBadCase{"OddHeight", "clip.mkv", 320, 181, "", "even sides"},
                      TBadCase{"ZeroSize", "clip.mp4", 0, 0, "", "even sides"},
                      TBadCase{"MissingFolder", "no/such/folder/clip.mp4", 320, 180, "", "No such file"},
                      TBadCase{"FolderThatCannotHoldFiles", "/proc/orrery-clip.mp4", 320, 180, "",
                               "/proc/orrery-clip.mp4"},
                      TBadCase{"TargetIsAFolder", "clip.mp4", 320, 180, "", "clip.mp4\": Is a directory", "clip.mp4"},
                      TBadCase{"MissingSound", "clip.mp4", 320, 180, "missing", "none.mp3"},
                      TBadCase{"BrokenSound", "clip.mp4", 320, 180, "broken", "broken.mp3"},
                      TBadCase{"SoundIsAFifo", "clip.mp4", 320, 180, "fifo", "fifo.mp3\": not a regular file"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
