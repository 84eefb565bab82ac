// The music: "orvel.mp3" opens through the program's audio player, decodes through
// SDL2_mixer, lasts 90 to 180 seconds, and is a piece rather than silence, noise or a tone:
// never silent before its fade, never clipped, louder and quieter passages, two channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AudioPlayer.h"
#include "tests/assets/GeneratedOutput.h"
#include "tests/assets/Mp3Decode.h"
#include "tests/support/TestSupport.h"

namespace {

class GeneratedMusic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Output_ = &GeneratedDir(Status_); }
  void SetUp() override { ASSERT_EQ(Status_, 0) << "build the assets target first"; }
  static std::string Music() { return *Output_ + "/orvel.mp3"; }

  static const std::string* Output_;
  static int Status_;
};

const std::string* GeneratedMusic::Output_ = nullptr;
int GeneratedMusic::Status_ = -1;

double Rms(const std::vector<int16_t>& Samples, size_t From, size_t To) {
  double Sum = 0;
  for (size_t i = From; i < To; ++i) Sum += static_cast<double>(Samples[i]) * Samples[i];
  return std::sqrt(Sum / static_cast<double>(To - From));
}

TEST_F(GeneratedMusic, OpensInTheProgramsPlayer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TAudioPlayer Player;
  Player.SetFileName(Music());
  EXPECT_NO_THROW(Player.Open());
  EXPECT_TRUE(Player.IsOpen());
  Player.Close();
}

TEST_F(GeneratedMusic, LastsNinetyToOneHundredEightySeconds) {
  const double Duration = Mp3Duration(Music());
  EXPECT_GE(Duration, 90.0);
  EXPECT_LE(Duration, 180.0);
  const TDecodedAudio Audio = DecodeMp3(Music());
  EXPECT_EQ(Audio.SampleRate, 44100);
  EXPECT_GE(Audio.Seconds(), 90.0);
  EXPECT_LE(Audio.Seconds(), 180.0);
}

TEST_F(GeneratedMusic, SoundsLikeAPieceNotSilenceNoiseOrATone) {
  const TDecodedAudio Audio = DecodeMp3(Music());
  ASSERT_GT(Audio.Seconds(), 20.0);
  // Loudness in five-second windows, up to the final fade.
  const size_t Window = 5 * static_cast<size_t>(Audio.SampleRate);
  const size_t End = Audio.Left.size() - 3 * static_cast<size_t>(Audio.SampleRate);
  std::vector<double> Levels;
  for (size_t From = 0; From + Window <= End; From += Window)
    Levels.push_back(std::max(Rms(Audio.Left, From, From + Window), Rms(Audio.Right, From, From + Window)));
  ASSERT_FALSE(Levels.empty());
  const double Quietest = *std::min_element(Levels.begin(), Levels.end());
  const double Loudest = *std::max_element(Levels.begin(), Levels.end());
  EXPECT_GT(Quietest, 150.0) << "a silent stretch";            // about -47 dBFS
  EXPECT_GT(Loudest, 2500.0) << "too quiet overall";           // about -22 dBFS
  EXPECT_LT(Quietest, 0.7 * Loudest) << "no quieter passages";  // an intro, a fuller middle

  size_t Clipped = 0;
  int16_t Peak = 0;
  for (size_t i = 0; i < Audio.Left.size(); ++i)
    for (int16_t Sample : {Audio.Left[i], Audio.Right[i]}) {
      if (Sample >= 32767 || Sample <= -32768) ++Clipped;
      Peak = std::max<int16_t>(Peak, static_cast<int16_t>(std::min(32767, std::abs(static_cast<int>(Sample)))));
    }
  EXPECT_EQ(Clipped, 0u);
  EXPECT_GT(Peak, 16000) << "the piece is not levelled";

  // Stereo: the two channels differ (panned voices, reverb).
  double Difference = 0;
  for (size_t i = 0; i < Audio.Left.size(); ++i) Difference += std::fabs(static_cast<double>(Audio.Left[i]) - Audio.Right[i]);
  EXPECT_GT(Difference / static_cast<double>(Audio.Left.size()), 50.0);

  // Fades out at the end.
  const size_t Last = Audio.Left.size();
  EXPECT_LT(Rms(Audio.Left, Last - Audio.SampleRate / 10, Last), 0.05 * Loudest);
}

}  // namespace
