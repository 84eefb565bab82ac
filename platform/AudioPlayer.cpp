#include "platform/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/Errors.h"
#include "platform/FileBytes.h"

namespace {

// The file as a stream for SDL, only when it is a regular file: SDL would open a FIFO the
// usual way and wait for a writer, for ever if none came. SDL reads the very descriptor that
// was checked. Otherwise null, with SDL's error set in SDL's own words ("Couldn't open
// FILE"), the reason added when the name is not a file.
SDL_RWops* OpenMusicFile(const std::string& FileName) {
  TFileRead Refusal;
  uint64_t Size = 0;
  const int File = OpenRegularFile(FileName, UINT64_MAX, Refusal, Size);
  if (File < 0) {
    if (Refusal.Status == TReadStatus::CannotOpen && Refusal.ErrorNumber != EISDIR)
      SDL_SetError("Couldn't open %s", FileName.c_str());
    else
      SDL_SetError("Couldn't open %s: %s", FileName.c_str(), FileReadFault(Refusal).c_str());
    return nullptr;
  }
  FILE* Stream = fdopen(File, "rb");
  if (!Stream) {
    close(File);
    SDL_SetError("Couldn't open %s", FileName.c_str());
    return nullptr;
  }
  return SDL_RWFromFP(Stream, SDL_TRUE);
}

bool FallbackAnnounced = false;

bool TryOpenDevice(std::string& Reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Reason = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The default device, else SDL's silent dummy output (said once per process).
void OpenDevice() {
  std::string Reason;
  if (TryOpenDevice(Reason)) return;
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  std::string DummyReason;
  if (!TryOpenDevice(DummyReason)) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    throw EOrreryError("No audio output: " + Reason + "; " + DummyReason);
  }
  if (!FallbackAnnounced) {
    std::fprintf(stderr, "orrery: no audio device (%s); the music plays to SDL's silent dummy output\n",
                 Reason.c_str());
    std::fflush(stderr);
    FallbackAnnounced = true;
  }
}

void CloseDevice() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // A later open starts from the machine's default driver again.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace

TAudioPlayer::~TAudioPlayer() { Close(); }

void TAudioPlayer::Close() {
  if (Music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(Music_);
    Music_ = nullptr;
  }
  if (DeviceOpen_) {
    CloseDevice();
    DeviceOpen_ = false;
  }
}

void TAudioPlayer::Open() {
  Close();
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    throw EOrreryError(std::string("MP3 playback is not available: ") + Mix_GetError());
  OpenDevice();
  DeviceOpen_ = true;
  // The file is read as MP3 whatever it holds: another format is refused, not played.
  SDL_RWops* Stream = OpenMusicFile(FileName_);
  Music_ = Stream ? Mix_LoadMUSType_RW(Stream, MUS_MP3, 1) : nullptr;
  if (!Music_) {
    const std::string Message = Stream ? Mix_GetError() : SDL_GetError();
    Close();
    throw EOrreryError(Message.empty() ? "Cannot open " + FileName_ : Message);
  }
}

void TAudioPlayer::Play() {
  if (!Music_) {
    LastError_ = "No file is open";
    return;
  }
  if (Mix_PlayMusic(Music_, 0) != 0) LastError_ = Mix_GetError();
}

bool TAudioPlayer::Playing() const { return Music_ && Mix_PlayingMusic() != 0; }

std::string TAudioPlayer::DriverName() {
  const char* Name = SDL_GetCurrentAudioDriver();
  return Name ? Name : "";
}
