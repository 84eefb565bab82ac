// The audio player with SDL's disk driver: what would reach the speakers is written to a
// file, so the test can hear it. Also the file failures that stop start-up.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "assets/writers/Mp3Writer.h"
#include "platform/AudioPlayer.h"
#include "platform/Errors.h"
#include "tests/support/ProgramHarness.h"

namespace {

// Sets an environment variable for the fixture's lifetime.
class TScopedEnv {
 public:
  TScopedEnv(const char* Name, const std::string& Value) : Name_(Name) {
    if (const char* Old = std::getenv(Name)) {
      Had_ = true;
      Old_ = Old;
    }
    setenv(Name, Value.c_str(), 1);
  }
  ~TScopedEnv() {
    if (Had_) setenv(Name_, Old_.c_str(), 1);
    else unsetenv(Name_);
  }

 private:
  const char* Name_;
  bool Had_ = false;
  std::string Old_;
};

TEST(AudioPlayer, DecodedMusicReachesTheOutput) {
  TTempDir Dir;
  const std::string Output = Dir.File("played.raw");
  TScopedEnv Driver("SDL_AUDIODRIVER", "disk");
  TScopedEnv File("SDL_DISKAUDIOFILE", Output);
  TScopedEnv Delay("SDL_DISKAUDIODELAY", "0");  // write as fast as the mixer can

  WriteMp3File(Dir.File("orvel.mp3"), MakeTone(1.0, 440.0));
  {
    TAudioPlayer Player;
    Player.SetFileName(Dir.File("orvel.mp3"));
    Player.Open();
    ASSERT_EQ(TAudioPlayer::DriverName(), "disk");
    Player.Play();
    EXPECT_EQ(Player.LastError(), "");
    // Playback runs on SDL's audio thread; wait for the end of the piece.
    for (int I = 0; I < 2000 && Player.Playing(); ++I) SDL_Delay(5);
    EXPECT_FALSE(Player.Playing()) << "the music did not end";
    Player.Close();
  }

  // The output is 16-bit stereo at 44.1 kHz: the tone must be there, loud and at its pitch.
  const std::vector<uint8_t> Bytes = ReadFileBytes(Output);
  ASSERT_GE(Bytes.size(), 44100u * 4 / 2) << "less than half a second was played";
  const size_t Frames = Bytes.size() / 4;
  std::vector<int16_t> Left(Frames);
  for (size_t I = 0; I < Frames; ++I) std::memcpy(&Left[I], &Bytes[I * 4], 2);
  double SumSquares = 0;
  size_t Crossings = 0, Loud = 0;
  for (size_t I = 1; I < Frames; ++I) {
    SumSquares += double(Left[I]) * Left[I];
    if ((Left[I - 1] < 0) != (Left[I] < 0)) ++Crossings;
    if (std::abs(Left[I]) > 1000) ++Loud;
  }
  const double Rms = std::sqrt(SumSquares / Frames);
  EXPECT_GT(Rms, 1000.0) << "the output is (nearly) silent";
  // About 880 sign changes a second for 440 Hz, over the part that sounds.
  const double Seconds = double(Loud) / 44100.0;
  ASSERT_GT(Seconds, 0.5);
  EXPECT_NEAR(Crossings / Seconds / 2, 440.0, 60.0);
}

// The loudness of what the disk driver wrote to File: the left channel's RMS.
double OutputRms(const std::string& File) {
  const std::vector<uint8_t> Bytes = ReadFileBytes(File);
  const size_t Frames = Bytes.size() / 4;
  double SumSquares = 0;
  for (size_t I = 0; I < Frames; ++I) {
    int16_t Left;
    std::memcpy(&Left, &Bytes[I * 4], 2);
    SumSquares += double(Left) * Left;
  }
  return Frames ? std::sqrt(SumSquares / Frames) : 0;
}

// Muted, the music plays on to its end without a sound; unmuted, it sounds again.
TEST(AudioPlayer, MutedMusicPlaysOnSilently) {
  struct TCase {
    const char* What;
    bool MuteBeforeOpen, MuteAfterPlay, UnmuteAfterPlay;
    bool Heard;
  };
  const TCase Cases[] = {
      {"muted before it is opened", true, false, false, false},
      {"muted once opened", false, true, false, false},
      {"muted, then unmuted", true, false, true, true},
      {"never muted", false, false, false, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TTempDir Dir;
    const std::string Output = Dir.File("played.raw");
    TScopedEnv Driver("SDL_AUDIODRIVER", "disk");
    TScopedEnv File("SDL_DISKAUDIOFILE", Output);
    TScopedEnv Delay("SDL_DISKAUDIODELAY", "0");
    WriteMp3File(Dir.File("tone.mp3"), MakeTone(1.0, 440.0));
    {
      TAudioPlayer Player;
      Player.SetFileName(Dir.File("tone.mp3"));
      if (Case.MuteBeforeOpen) Player.SetMuted(true);
      Player.Open();
      if (Case.MuteAfterPlay) Player.SetMuted(true);
      if (Case.UnmuteAfterPlay) Player.SetMuted(false);
      Player.Play();
      for (int I = 0; I < 2000 && Player.Playing(); ++I) SDL_Delay(5);
      EXPECT_FALSE(Player.Playing()) << "the music did not play to its end";
      Player.Close();
    }
    if (Case.Heard) EXPECT_GT(OutputRms(Output), 1000.0);
    else EXPECT_LT(OutputRms(Output), 5.0);
  }
}

TEST(AudioPlayer, PlaysOnceNotRepeated) {
  TTempDir Dir;
  const std::string Output = Dir.File("played.raw");
  TScopedEnv Driver("SDL_AUDIODRIVER", "disk");
  TScopedEnv File("SDL_DISKAUDIOFILE", Output);
  TScopedEnv Delay("SDL_DISKAUDIODELAY", "0");
  WriteMp3File(Dir.File("short.mp3"), MakeTone(0.5, 330.0));
  TAudioPlayer Player;
  Player.SetFileName(Dir.File("short.mp3"));
  Player.Open();
  Player.Play();
  for (int I = 0; I < 2000 && Player.Playing(); ++I) SDL_Delay(5);
  ASSERT_FALSE(Player.Playing());
  // Let the mixer keep running a little after the end: only silence may follow.
  SDL_Delay(100);
  Player.Close();
  const std::vector<uint8_t> Bytes = ReadFileBytes(Output);
  // The disk driver writes silence from the moment the device opens, as fast as it can, so
  // the sound is measured from its first loud sample, not from the start of the file.
  size_t FirstLoud = SIZE_MAX, LastLoud = 0;
  for (size_t I = 0; I + 1 < Bytes.size(); I += 2) {
    int16_t S;
    std::memcpy(&S, &Bytes[I], 2);
    if (std::abs(S) > 500) {
      FirstLoud = std::min(FirstLoud, I);
      LastLoud = I;
    }
  }
  ASSERT_NE(FirstLoud, SIZE_MAX) << "nothing was played";
  // The piece lasts half a second; a repeat would put sound well beyond it.
  EXPECT_LT((LastLoud - FirstLoud) / 4, size_t(44100 * 0.8));
}

// A file that cannot be opened raises an error whose text is the audio system's, naming it;
// one that is not a file at all is refused without waiting for a writer; one that opens but
// holds no MP3 audio, an error in the program's own words that names it (the decoder's own,
// such as "I am done with this track.", tell a user nothing).
struct TBadMusicCase {
  const char* Name;
  void (*Make)(const TTempDir& Dir);
  // What the message must say, the folder's path standing for "DIR"; "" for any message.
  std::string Said = "";
};

void PrintTo(const TBadMusicCase& C, std::ostream* Out) { *Out << C.Name; }

const std::string Undecodable = "Cannot decode the music file \"DIR/orvel.mp3\": it holds no MP3 audio";

class BadMusicFile : public ::testing::TestWithParam<TBadMusicCase> {};

TEST_P(BadMusicFile, OpenRaisesAMessage) {
  TTempDir Dir;
  TScopedEnv Driver("SDL_AUDIODRIVER", "dummy");
  GetParam().Make(Dir);
  TAudioPlayer Player;
  Player.SetFileName(Dir.File("orvel.mp3"));
  std::string Message;
  EXPECT_TRUE(ReturnsWithoutAWriter(Dir.File("orvel.mp3"), [&] {
    try {
      Player.Open();
    } catch (const EOrreryError& Error) {
      Message = Error.what();
    }
  })) << "the player waited for a writer";
  EXPECT_NE(Message, "") << "opened";
  std::string Said = GetParam().Said;
  if (const size_t At = Said.find("DIR"); At != std::string::npos) Said.replace(At, 3, Dir.Path());
  EXPECT_NE(Message.find(Said), std::string::npos) << Message;
  EXPECT_FALSE(Player.IsOpen());
  // The player is usable again with a good file.
  WriteMp3File(Dir.File("good.mp3"), MakeTone(0.2, 440.0));
  Player.SetFileName(Dir.File("good.mp3"));
  EXPECT_NO_THROW(Player.Open());
  EXPECT_TRUE(Player.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMusicFile,
    ::testing::Values(
        TBadMusicCase{"Missing", [](const TTempDir&) {}, "orvel.mp3"},
        TBadMusicCase{"Directory",
                      [](const TTempDir& D) { std::filesystem::create_directory(D.File("orvel.mp3")); },
                      "orvel.mp3: it is a directory"},
        TBadMusicCase{"Fifo", [](const TTempDir& D) { MakeFifo(D.File("orvel.mp3")); },
                      "orvel.mp3: it is not a regular file"},
        TBadMusicCase{"Empty", [](const TTempDir& D) { D.Write("orvel.mp3", std::string()); }, Undecodable},
        TBadMusicCase{"Text", [](const TTempDir& D) { D.Write("orvel.mp3", std::string(4096, 'x')); }, Undecodable},
        // An ID3 tag and nothing after it: the decoder says "I am done with this track."
        TBadMusicCase{"TagOnly",
                      [](const TTempDir& D) { D.Write("orvel.mp3", std::string("ID3") + std::string(5000, '\0')); },
                      Undecodable}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(AudioPlayer, NoDeviceFallsBackToSilentOutput) {
  // A driver that cannot open a device stands for a machine without a sound card.
  TTempDir Dir;
  TScopedEnv Driver("SDL_AUDIODRIVER", "no-such-driver");
  WriteMp3File(Dir.File("orvel.mp3"), MakeTone(0.2, 440.0));
  TAudioPlayer Player;
  Player.SetFileName(Dir.File("orvel.mp3"));
  ASSERT_NO_THROW(Player.Open());
  EXPECT_EQ(TAudioPlayer::DriverName(), "dummy");
  Player.Play();
  EXPECT_EQ(Player.LastError(), "");
  Player.Close();
  EXPECT_EQ(TAudioPlayer::DriverName(), "");
}

// Runs that only make pictures open the file and no sound device: whatever driver the
// environment names (here the disk driver, which would write what is played to a file),
// nothing reaches it.
TEST(AudioPlayer, SilentOpensNoDeviceAndPlaysNothing) {
  TTempDir Dir;
  const std::string Output = Dir.File("played.raw");
  TScopedEnv Driver("SDL_AUDIODRIVER", "disk");
  TScopedEnv File("SDL_DISKAUDIOFILE", Output);
  WriteMp3File(Dir.File("orvel.mp3"), MakeTone(0.2, 440.0));
  TAudioPlayer Player;
  Player.SetSilent(true);
  Player.SetFileName(Dir.File("orvel.mp3"));
  ASSERT_NO_THROW(Player.Open());
  EXPECT_TRUE(Player.IsOpen());
  EXPECT_EQ(TAudioPlayer::DriverName(), "dummy");
  SDL_Delay(50);
  Player.Close();
  EXPECT_FALSE(std::filesystem::exists(Output));
  // The file's own failures still end the open.
  Player.SetFileName(Dir.File("missing.mp3"));
  EXPECT_THROW(Player.Open(), EOrreryError);
}

// Standard error of this process while Body runs.
std::string StandardErrorOf(const std::function<void()>& Body) {
  ::testing::internal::CaptureStderr();
  Body();
  return ::testing::internal::GetCapturedStderr();
}

// ALSA with no sound card writes nine lines of its own ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'", ...) before SDL gives up on it; only the program's own line may show.
TEST(AudioPlayer, NoSoundCardGivesOnlyTheProgramsOwnLine) {
  if (!dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD) && !dlopen("libasound.so.2", RTLD_NOW))
    GTEST_SKIP() << "libasound is not installed";
  if (std::filesystem::exists("/proc/asound/cards") &&
      ReadTextFile("/proc/asound/cards").find("no soundcards") == std::string::npos)
    GTEST_SKIP() << "this machine has a sound card";
  TTempDir Dir;
  TScopedEnv Driver("SDL_AUDIODRIVER", "alsa");
  WriteMp3File(Dir.File("orvel.mp3"), MakeTone(0.2, 440.0));
  TAudioPlayer Player;
  Player.SetFileName(Dir.File("orvel.mp3"));
  const std::string Said = StandardErrorOf([&] { ASSERT_NO_THROW(Player.Open()); });
  Player.Close();
  EXPECT_EQ(Said.find("ALSA lib"), std::string::npos) << Said;
}

TEST(AudioPlayer, CloseWithNothingOpenDoesNothing) {
  TAudioPlayer Player;
  Player.Close();
  Player.Close();
  EXPECT_FALSE(Player.IsOpen());
  Player.Play();
  EXPECT_NE(Player.LastError(), "");
}

}  // namespace
