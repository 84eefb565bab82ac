// The background music: "orvel.mp3" from the working directory, played once from start-up.
#pragma once

class TAudioPlayer;

// Close, set the file name, open, play. An error from open (the file is missing, unreadable
// or not MP3) is passed on with the audio system's message; a failure to play is kept in the
// player and start-up goes on without music.
void StartMusic(TAudioPlayer& MediaPlayer1);

// StartMusic without the play, on SDL's silent output instead of a sound device: the file is
// opened, so the same errors end start-up, and nothing is heard (runs that make pictures or
// figures play nothing, and a recording takes the music into its file instead).
void OpenMusic(TAudioPlayer& MediaPlayer1);
