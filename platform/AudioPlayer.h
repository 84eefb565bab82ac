// The audio player of the main window: plays one MP3 file through SDL2_mixer.
//
// On a machine without an audio device (no sound card, as on CI) the player falls back to
// SDL's silent "dummy" output and says so once on standard error, so the program still runs;
// ALSA's own lines about the missing card are kept off standard error. Failures of the file
// itself are raised as EOrreryError: the audio system's message when it cannot be opened, the
// program's own when it holds no MP3 audio. A name that is not a regular file (a FIFO, a
// device, a folder) is refused the same way, naming the file, before it is opened for
// reading: a FIFO is never waited on.
#pragma once

#include <string>

class TAudioPlayer {
 public:
  TAudioPlayer() = default;
  // Closing stops the music if it still plays.
  ~TAudioPlayer();
  TAudioPlayer(const TAudioPlayer&) = delete;
  TAudioPlayer& operator=(const TAudioPlayer&) = delete;

  // Stops and frees the open file and closes the device; nothing when nothing is open.
  void Close();
  void SetFileName(const std::string& FileName) { FileName_ = FileName; }
  const std::string& FileName() const { return FileName_; }
  // Opens the audio device and the file as MP3. Throws EOrreryError with the audio system's
  // message when either cannot be opened, and a message naming the file when it cannot be
  // decoded.
  void Open();
  // Silent: Open takes SDL's dummy output instead of a sound device, whatever SDL_AUDIODRIVER
  // says, so nothing on the machine is touched or heard (the file is still opened and read).
  void SetSilent(bool Silent) { Silent_ = Silent; }
  // Starts playback from the beginning, once, and returns at once. A failure is kept in
  // LastError and not reported.
  void Play();

  // Muted, the music goes on without sound, so that unmuting finds it where it would be.
  void SetMuted(bool Muted);
  bool Muted() const { return Muted_; }

  bool IsOpen() const { return Music_ != nullptr; }
  // True while the music is being played (not yet at its end).
  bool Playing() const;
  const std::string& LastError() const { return LastError_; }
  // The player has no on-screen control here; the flag is kept for the form's set-up.
  void Hide() { Visible_ = false; }
  bool Visible() const { return Visible_; }

  // The name of the SDL audio driver in use ("dummy" after the fallback), "" when closed.
  static std::string DriverName();

 private:
  std::string FileName_;
  struct _Mix_Music* Music_ = nullptr;
  bool DeviceOpen_ = false;
  std::string LastError_;
  bool Visible_ = true;
  bool Silent_ = false;
  bool Muted_ = false;
};
