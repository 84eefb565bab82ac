/*
 * Both functions open a mixer session of their own, load the file through SDL_mixer and free it
 * before the session's destructor closes the device.
 */
#include "tests/assets/Mp3Decode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Opens SDL's audio on the dummy driver for the guard's lifetime.
class TMixerSession {
 public:
  TMixerSession() {
    // The 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096) != 0) {
      // A constructor that throws gets no destructor call, so the subsystem is released here,
      // after the message is copied out of SDL's buffer.
      const std::string Message = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error(Message);
    }
  }
  ~TMixerSession() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

}  // namespace

TDecodedAudio DecodeMp3(const std::string& FileName) {
  TMixerSession Session;
  int Frequency = 0, Channels = 0;
  Uint16 Format = 0;
  Mix_QuerySpec(&Frequency, &Format, &Channels);
  // The frame arithmetic below holds only for 16-bit stereo.
  if (Format != AUDIO_S16SYS || Channels != 2) throw std::runtime_error("the mixer opened another format");
  Mix_Chunk* Chunk = Mix_LoadWAV(FileName.c_str());
  if (!Chunk) throw std::runtime_error(Mix_GetError());
  TDecodedAudio Audio;
  Audio.SampleRate = Frequency;
  // alen counts bytes and a frame takes 2 channels x 2 bytes: 400 bytes give 100 frames, even
  // samples left, odd right.
  const size_t Frames = Chunk->alen / 4;
  const int16_t* Samples = reinterpret_cast<const int16_t*>(Chunk->abuf);
  Audio.Left.resize(Frames);
  Audio.Right.resize(Frames);
  for (size_t i = 0; i < Frames; ++i) {
    Audio.Left[i] = Samples[2 * i];
    Audio.Right[i] = Samples[2 * i + 1];
  }
  Mix_FreeChunk(Chunk);
  return Audio;
}

double Mp3Duration(const std::string& FileName) {
  TMixerSession Session;
  Mix_Music* Music = Mix_LoadMUS(FileName.c_str());
  if (!Music) throw std::runtime_error(Mix_GetError());
  const double Seconds = Mix_MusicDuration(Music);
  Mix_FreeMusic(Music);
  return Seconds;
}
