// Recording the tour as a video (--record): the form's own start-up and frames, drawn back
// to back on a hidden window of the video's size; each finished frame is read back through
// pixel buffers while the next one renders and handed to the encoder's thread, and the
// music ("orvel.mp3", opened by start-up as always) becomes the sound track.
#pragma once

#include "app/CommandLine.h"
#include "app/Unit1.h"

// The frames a recording of the music's whole length takes: one per 30 ms tick, rounded up
// so the video ends with the music. Throws EOrreryError when the file cannot be read.
int FramesForMusic(const std::string& MusicFile);

// Records Command.Record on Form1, whose start-up has succeeded, and shuts the form down.
// Progress and messages go to standard error, the figures to standard output. Returns the
// exit status: 0, 1 when the file could not be written (no file is left), 128 + the signal
// when an interruption stopped it (the file then holds the frames finished before it, or
// does not exist, as the message says).
int RecordVideo(TForm1& Form1, const TCommandLine& Command);

// The --size check once the context exists: "" when Width x Height fits what the GL
// implementation draws and the window came out at that size, else what is wrong.
std::string PictureSizeProblem(int Width, int Height, int ClientWidth, int ClientHeight);
