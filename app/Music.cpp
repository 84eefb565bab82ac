#include "app/Music.h"

#include "platform/AudioPlayer.h"
#include "platform/LoadFailures.h"

namespace {

const char* const MusicFile = "orvel.mp3";

// Close, set the file name, open.
void OpenMusicFile(TAudioPlayer& MediaPlayer1) {
  MediaPlayer1.Close();
  MediaPlayer1.SetFileName(MusicFile);
  const TLoadingFile Loading(MusicFile);  // an error opening it is about it
  MediaPlayer1.Open();
}

}  // namespace

void StartMusic(TAudioPlayer& MediaPlayer1) {
  MediaPlayer1.SetSilent(false);
  OpenMusicFile(MediaPlayer1);
  MediaPlayer1.Play();
}

void OpenMusic(TAudioPlayer& MediaPlayer1) {
  MediaPlayer1.SetSilent(true);
  OpenMusicFile(MediaPlayer1);
}
