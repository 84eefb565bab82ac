#include "platform/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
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

// ALSA writes its own lines to standard error when it finds no sound card ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'" and eight more), before SDL tells the
// program what failed; the program says that in a line of its own. ALSA's documented hook,
// snd_lib_error_set_handler, takes them instead. libasound is reached the way SDL reaches it,
// by name at run time, so nothing links it; without it there is nothing to quieten.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  // Kept loaded: the handler belongs to the library SDL then opens by the same name.
  void* Alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!Alsa) return;
  using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using TSetHandler = int (*)(THandler);
  if (auto SetHandler = reinterpret_cast<TSetHandler>(dlsym(Alsa, "snd_lib_error_set_handler")))
    SetHandler(IgnoreAlsaError);
}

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

// SDL's silent dummy output, whatever SDL_AUDIODRIVER names.
bool TryOpenSilentDevice(std::string& Reason) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (TryOpenDevice(Reason)) return true;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return false;
}

// The default device, else SDL's silent dummy output (said once per process).
void OpenDevice() {
  QuietenAlsa();
  std::string Reason;
  if (TryOpenDevice(Reason)) return;
  std::string DummyReason;
  if (!TryOpenSilentDevice(DummyReason)) throw EOrreryError("No audio output: " + Reason + "; " + DummyReason);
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
  if (Silent_) {
    std::string Reason;
    if (!TryOpenSilentDevice(Reason)) throw EOrreryError("No silent audio output: " + Reason);
  } else {
    OpenDevice();
  }
  DeviceOpen_ = true;
  Mix_VolumeMusic(Muted_ ? 0 : MIX_MAX_VOLUME);
  // The file is read as MP3 whatever it holds: another format is refused, not played.
  SDL_RWops* Stream = OpenMusicFile(FileName_);
  Music_ = Stream ? Mix_LoadMUSType_RW(Stream, MUS_MP3, 1) : nullptr;
  if (!Music_) {
    // A file that opened but does not load holds nothing the decoder takes for MP3 (its own
    // words, such as "I am done with this track.", would tell a user nothing).
    const std::string Message = Stream ? "Cannot decode the music file \"" + FileName_ + "\": it holds no MP3 audio"
                                       : SDL_GetError();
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

void TAudioPlayer::SetMuted(bool Muted) {
  Muted_ = Muted;
  if (DeviceOpen_) Mix_VolumeMusic(Muted_ ? 0 : MIX_MAX_VOLUME);
}

bool TAudioPlayer::Playing() const { return Music_ && Mix_PlayingMusic() != 0; }

std::string TAudioPlayer::DriverName() {
  const char* Name = SDL_GetCurrentAudioDriver();
  return Name ? Name : "";
}
