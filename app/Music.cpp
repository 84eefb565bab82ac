#include "app/Music.h"

#include "platform/AudioPlayer.h"

void StartMusic(TAudioPlayer& MediaPlayer1) {
  MediaPlayer1.Close();
  MediaPlayer1.SetFileName("orvel.mp3");
  MediaPlayer1.Open();
  MediaPlayer1.Play();
}

void OpenMusic(TAudioPlayer& MediaPlayer1) {
  MediaPlayer1.Close();
  MediaPlayer1.SetFileName("orvel.mp3");
  MediaPlayer1.Open();
}
