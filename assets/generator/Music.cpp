// "orvel.mp3": a slow piece in D major for an orrery, composed and played here.
//
// The score is a list of notes (start and length in beats, MIDI pitch, loudness, voice);
// each voice is a small synthesiser (a warm pad, a music-box bell, a round bass, an
// electric-piano lead, soft drums). The notes are mixed into a stereo buffer, sent through a
// plate-like reverb and scaled to a fixed peak. Form: intro, A, A', B, A'', coda.
#include "assets/generator/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/generator/Random.h"

namespace {

constexpr int SampleRate = 44100;
constexpr double Tempo = 88.0;  // beats a minute
constexpr double BeatSeconds = 60.0 / Tempo;
constexpr int BeatsPerBar = 4;

enum class TVoice { Pad, Bell, Bass, Lead, Kick, Rim, Hat };

struct TNote {
  double Start;   // beats from the piece's start
  double Length;  // beats
  int Pitch;      // MIDI note number
  double Velocity;
  TVoice Voice;
  double Pan;     // -1 left .. 1 right
};

// A sine table with linear interpolation: fast, and the same numbers on every run.
class TSineTable {
 public:
  TSineTable() {
    for (int i = 0; i <= Size; ++i) Table_[i] = std::sin(2 * M_PI * i / Size);
  }
  // Phase in turns (any real number).
  double operator()(double Phase) const {
    double Position = (Phase - static_cast<double>(static_cast<int64_t>(Phase))) * Size;
    if (Position < 0) Position += Size;
    const int Index = std::min(static_cast<int>(Position), Size - 1);
    const double Fraction = Position - Index;
    return Table_[Index] + (Table_[Index + 1] - Table_[Index]) * Fraction;
  }

 private:
  static constexpr int Size = 8192;
  std::array<double, Size + 1> Table_{};
};

const TSineTable Sine;

double Frequency(double Pitch) { return 440.0 * std::pow(2.0, (Pitch - 69.0) / 12.0); }

struct TStereo {
  std::vector<float> Left, Right;
};

// An exponential fall e^(-Rate t), stepped one sample at a time.
class TDecay {
 public:
  explicit TDecay(double Rate) : Factor_(std::exp(-Rate / SampleRate)) {}
  double Next() {
    const double Now = Value_;
    Value_ *= Factor_;
    return Now;
  }

 private:
  double Value_ = 1.0;
  double Factor_;
};

// Adds one note to the mix. Every voice is a sum of sines whose amplitudes follow its own
// envelope; after the held length the voice's release rings on, falling by about 43 dB.
void RenderNote(const TNote& Note, TStereo& Mix, TRandom& Noise) {
  const double F = Frequency(Note.Pitch);
  const double Held = Note.Length * BeatSeconds;
  double Release = 0.3;
  switch (Note.Voice) {
    case TVoice::Pad: Release = 1.6; break;
    case TVoice::Bell: Release = 1.6; break;
    case TVoice::Bass: Release = 0.25; break;
    case TVoice::Lead: Release = 0.9; break;
    case TVoice::Kick: Release = 0.4; break;
    case TVoice::Rim: Release = 0.2; break;
    case TVoice::Hat: Release = 0.08; break;
  }
  const size_t First = static_cast<size_t>(std::llround(Note.Start * BeatSeconds * SampleRate));
  const size_t HeldSamples = static_cast<size_t>(Held * SampleRate);
  const size_t Count = static_cast<size_t>((Held + Release) * SampleRate);
  // Equal-power pan.
  const double Angle = (Note.Pan + 1) * M_PI / 4;
  const double GainLeft = std::cos(Angle) * Note.Velocity, GainRight = std::sin(Angle) * Note.Velocity;
  TDecay Off(5.0 / Release), Fast(6.0), Slow(1.3), Mid(3.0), Body(9.0), Sweep(30.0);
  double Low = 0, Previous = 0;  // filter state for the noise voices
  for (size_t i = 0; i < Count && First + i < Mix.Left.size(); ++i) {
    const double T = static_cast<double>(i) / SampleRate;
    const double Level = i >= HeldSamples ? Off.Next() : 1.0;
    double Value = 0;
    switch (Note.Voice) {
      case TVoice::Pad: {
        // Two slightly detuned voices of a soft, triangle-like tone, slow to swell.
        const double Attack = std::min(1.0, T / 0.9);
        for (double Detune : {-0.0045, 0.0045}) {
          const double Phase = F * (1 + Detune) * T;
          Value += Sine(Phase) + Sine(2 * Phase) / 4.5 + Sine(3 * Phase) / 11;
        }
        Value *= Attack * Attack * (3 - 2 * Attack) / 2.0;
        break;
      }
      case TVoice::Bell: {
        // Frequency modulation at a ratio of 3.5: a bright strike that mellows as it rings.
        const double Strike = Fast.Next(), Ring = Slow.Next(), Partial = Mid.Next();
        const double Modulator = Sine(3.5 * F * T) * (1.6 * Strike + 0.25);
        Value = Sine(F * T + Modulator / (2 * M_PI)) * Ring * std::min(1.0, T / 0.002);
        Value += 0.25 * Sine(2 * F * T) * Partial;
        break;
      }
      case TVoice::Bass: {
        const double Pluck = Fast.Next(), Second = Mid.Next();
        Value = (Sine(F * T) + 0.32 * Sine(2 * F * T) * Second + 0.1 * Sine(3 * F * T) * Pluck) *
                (0.65 + 0.35 * Pluck) * std::min(1.0, T / 0.008);
        break;
      }
      case TVoice::Lead: {
        // An electric piano: a 1:1 modulator whose depth fades, a slow vibrato once held.
        const double Depth = Mid.Next(), Tone = Slow.Next();
        const double Vibrato = 1 + 0.0035 * Sine(5.2 * T) * std::min(1.0, std::max(0.0, (T - 0.35) / 0.4));
        const double Phase = F * T * Vibrato;
        Value = Sine(Phase + (1.1 * Depth + 0.35) * Sine(Phase) / (2 * M_PI)) * (0.55 + 0.45 * Tone);
        Value += 0.18 * Sine(2 * Phase) * Depth;
        Value *= std::min(1.0, T / 0.012);
        break;
      }
      case TVoice::Kick: {
        // A sine swept down from 110 Hz to 45 Hz.
        const double Drop = Sweep.Next();
        Value = Sine(45 * T + (110 - 45) * (1 - Drop) / 30) * Body.Next() * std::min(1.0, T / 0.002);
        break;
      }
      case TVoice::Rim: {
        const double White = Noise.Range(-1, 1);
        Low += 0.35 * (White - Low);
        Value = (0.6 * Low + 0.5 * Sine(185 * T)) * Sweep.Next();
        break;
      }
      case TVoice::Hat: {
        // High-passed noise: the difference of successive samples.
        const double White = Noise.Range(-1, 1);
        Value = (White - Previous) * 0.5 * Sweep.Next() * Body.Next();
        Previous = White;
        break;
      }
    }
    Value *= Level;
    Mix.Left[First + i] += static_cast<float>(Value * GainLeft);
    Mix.Right[First + i] += static_cast<float>(Value * GainRight);
  }
}

// ---- The score --------------------------------------------------------------------------

struct TChord {
  int Root;                 // MIDI pitch of the root in the bass register
  std::vector<int> Tones;   // intervals above the root
};

const TChord D{38, {0, 4, 7, 11}}, Dplain{38, {0, 4, 7, 12}}, Bm{35, {0, 3, 7, 10}}, G{43, {0, 4, 7, 11}},
    A{45, {0, 4, 7, 10}}, Asus{45, {0, 5, 7, 10}}, Em{40, {0, 3, 7, 10}}, Fsm{42, {0, 3, 7, 10}},
    GoverD{38, {5, 9, 12, 17}};

struct TMelodyNote {
  double Start, Length;
  int Pitch;
};

// Eight-bar melodies, bar by bar (start within the bar in beats, length, pitch).
const std::vector<std::vector<TMelodyNote>> MelodyA = {
    {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 69}},
    {{0, 1.5, 71}, {1.5, 0.5, 73}, {2, 1.5, 74}, {3.5, 0.5, 78}},
    {{0, 1.5, 79}, {1.5, 0.5, 78}, {2, 1, 76}, {3, 1, 74}},
    {{0, 3, 76}, {3, 1, 73}},
    {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 78}},
    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 78}, {3, 1, 74}},
    {{0, 1, 76}, {1, 1, 79}, {2, 1, 78}, {3, 1, 76}},
    {{0, 2, 76}, {2, 1, 73}, {3, 1, 69}},
};
const std::vector<std::vector<TMelodyNote>> MelodyB = {
    {{0, 1, 71}, {1, 1, 74}, {2, 2, 79}},
    {{0, 1, 78}, {1, 1, 76}, {2, 2, 73}},
    {{0, 1, 69}, {1, 1, 73}, {2, 1.5, 78}, {3.5, 0.5, 76}},
    {{0, 3, 74}, {3, 1, 71}},
    {{0, 1, 76}, {1, 1, 79}, {2, 2, 83}},
    {{0, 1, 81}, {1, 1, 78}, {2, 2, 73}},
    {{0, 1, 74}, {1, 1, 76}, {2, 1, 79}, {3, 1, 78}},
    {{0, 2, 76}, {2, 1, 74}, {3, 1, 73}},
};

const std::vector<TChord> ChordsA = {D, Bm, G, A, D, Bm, Em, A};
const std::vector<TChord> ChordsB = {G, A, Fsm, Bm, Em, Fsm, G, Asus};

struct TSection {
  const std::vector<TChord>* Chords;
  const std::vector<std::vector<TMelodyNote>>* Melody;  // null: no melody
  int Bars;
  int Transpose;     // added to the melody
  double Energy;     // 0 quiet .. 1 full
  bool Drums;
  bool Counter;      // a second, lower line doubling the melody a sixth below
};

class TScore {
 public:
  std::vector<TNote> Notes;
  double Bar = 0;  // the bar being written

  void Add(double Beat, double Length, int Pitch, double Velocity, TVoice Voice, double Pan) {
    // A little human unevenness: a few milliseconds early or late, a touch louder or softer.
    const double Jitter = Random_.Range(-0.008, 0.008) / BeatSeconds;
    const double Accent = Random_.Range(0.92, 1.06);
    Notes.push_back({Bar * BeatsPerBar + Beat + (Beat > 0 ? Jitter : 0), Length, Pitch, Velocity * Accent, Voice, Pan});
  }

  void Section(const TSection& Part) {
    for (int b = 0; b < Part.Bars; ++b, Bar += 1) {
      const TChord& Chord = (*Part.Chords)[b % Part.Chords->size()];
      ChordBar(Chord, Part.Energy);
      Arpeggio(Chord, Part.Energy, 0.5);
      BassBar(Chord, Part.Energy, b);
      if (Part.Drums) DrumBar(Part.Energy, b);
      if (Part.Melody) {
        for (const TMelodyNote& M : (*Part.Melody)[b % Part.Melody->size()]) {
          Add(M.Start, M.Length, M.Pitch + Part.Transpose, 0.36 + 0.08 * Part.Energy, TVoice::Lead, 0.1);
          if (Part.Counter) Add(M.Start, M.Length, SixthBelow(M.Pitch + Part.Transpose, Chord), 0.13, TVoice::Lead, -0.35);
        }
      }
    }
  }

  void ChordBar(const TChord& Chord, double Energy, double Beats = 4) {
    for (size_t i = 0; i < Chord.Tones.size(); ++i)
      Add(0, Beats, Chord.Root + 12 + Chord.Tones[i], 0.075 + 0.02 * Energy, TVoice::Pad, -0.5 + 0.33 * i);
  }

  // Eighth notes climbing and falling through the chord two octaves up: the music box.
  void Arpeggio(const TChord& Chord, double Energy, double Step) {
    const int Top = Chord.Root + 24;
    const std::vector<int> Pattern = {0, 7, 12, 16, 19, 24, 19, 16};
    const int Count = static_cast<int>(BeatsPerBar / Step);
    for (int i = 0; i < Count; ++i) {
      const int Offset = Pattern[i % Pattern.size()];
      // Bend the pattern's thirds and sevenths to the chord's own.
      const int Pitch = Top + Snap(Offset, Chord);
      Add(i * Step, Step * 1.5, Pitch, (0.10 + 0.03 * Energy) * (i % 2 == 0 ? 1.0 : 0.8), TVoice::Bell,
          std::sin(i * 0.8) * 0.6);
    }
  }

  void BassBar(const TChord& Chord, double Energy, int Index) {
    const int Root = Chord.Root;
    if (Energy < 0.3) {
      Add(0, 3.8, Root, 0.26, TVoice::Bass, 0);
      return;
    }
    Add(0, 1.4, Root, 0.29, TVoice::Bass, 0);
    Add(1.5, 0.45, Root, 0.21, TVoice::Bass, 0);
    Add(2, 1.0, Root + 7, 0.24, TVoice::Bass, 0);
    Add(3, 0.9, Index % 2 == 0 ? Root + 12 : Root + 4 + (Chord.Tones[1] == 3 ? -1 : 0), 0.21, TVoice::Bass, 0);
  }

  void DrumBar(double Energy, int Index) {
    Add(0, 0.5, 36, 0.55, TVoice::Kick, 0);
    Add(2.5, 0.5, 36, 0.30, TVoice::Kick, 0);
    if (Index % 4 == 3) Add(3.5, 0.5, 36, 0.25, TVoice::Kick, 0);
    Add(1, 0.25, 60, 0.16 * Energy, TVoice::Rim, 0.25);
    Add(3, 0.25, 60, 0.16 * Energy, TVoice::Rim, 0.25);
    for (int i = 0; i < 8; ++i) Add(i * 0.5, 0.1, 90, (i % 2 ? 0.07 : 0.11) * Energy, TVoice::Hat, -0.3);
  }

 private:
  static int Snap(int Offset, const TChord& Chord) {
    const int Octave = Offset / 12 * 12, Degree = Offset % 12;
    int Best = Chord.Tones[0];
    for (int Tone : Chord.Tones)
      if (std::abs(Tone % 12 - Degree) < std::abs(Best % 12 - Degree)) Best = Tone;
    return Octave + Best % 12;
  }
  // The chord tone nearest to a sixth below, so the second line stays in the harmony.
  static int SixthBelow(int Pitch, const TChord& Chord) {
    const int Target = Pitch - 8;
    int Best = Target;
    int BestDistance = 99;
    for (int Octave = -2; Octave <= 4; ++Octave)
      for (int Tone : Chord.Tones) {
        const int Candidate = Chord.Root + Tone + 12 * Octave;
        if (std::abs(Candidate - Target) < BestDistance && Candidate < Pitch - 2) {
          Best = Candidate;
          BestDistance = std::abs(Candidate - Target);
        }
      }
    return Best;
  }
  TRandom Random_{2718};
};

std::vector<TNote> Compose(double& TotalBeats) {
  TScore Score;
  const std::vector<TChord> Intro = {D, GoverD, D, A};
  const std::vector<TChord> Coda = {G, A, Bm, G, D, D};
  Score.Section({&Intro, nullptr, 4, 0, 0.0, false, false});
  Score.Section({&ChordsA, &MelodyA, 8, 0, 0.4, false, false});
  Score.Section({&ChordsA, &MelodyA, 8, 0, 0.7, true, true});
  Score.Section({&ChordsB, &MelodyB, 8, 0, 0.8, true, false});
  Score.Section({&ChordsA, &MelodyA, 8, 12, 1.0, true, true});
  // Coda: the harmony winds down to D; the music box slows to quarter notes and the last
  // chord rings out.
  for (int b = 0; b < 4; ++b, Score.Bar += 1) {
    const TChord& Chord = Coda[b];
    Score.ChordBar(Chord, 0.3);
    Score.Arpeggio(Chord, 0.2, b < 2 ? 0.5 : 1.0);
    Score.BassBar(Chord, 0.1, b);
  }
  const std::vector<TMelodyNote> Farewell = {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 6, 74}};
  for (const TMelodyNote& M : Farewell) Score.Add(M.Start, M.Length, M.Pitch, 0.3, TVoice::Lead, 0.1);
  Score.ChordBar(Dplain, 0.2, 8);
  Score.Add(0, 8, 38, 0.34, TVoice::Bass, 0);
  Score.Add(0, 8, 86, 0.12, TVoice::Bell, 0.3);
  Score.Add(1, 7, 81, 0.09, TVoice::Bell, -0.3);
  Score.Add(2, 6, 78, 0.08, TVoice::Bell, 0.0);
  TotalBeats = (Score.Bar + 3) * BeatsPerBar;  // the last chord's 8 beats and its ring
  return Score.Notes;
}

// ---- Reverb -----------------------------------------------------------------------------

class TComb {
 public:
  explicit TComb(int Length) : Buffer_(Length, 0.f) {}
  float Process(float Input, float Feedback, float Damp) {
    const float Output = Buffer_[Index_];
    Store_ = Output * (1 - Damp) + Store_ * Damp;
    Buffer_[Index_] = Input + Store_ * Feedback;
    if (++Index_ == Buffer_.size()) Index_ = 0;
    return Output;
  }

 private:
  std::vector<float> Buffer_;
  size_t Index_ = 0;
  float Store_ = 0;
};

class TAllPass {
 public:
  explicit TAllPass(int Length) : Buffer_(Length, 0.f) {}
  float Process(float Input) {
    const float Buffered = Buffer_[Index_];
    Buffer_[Index_] = Input + Buffered * 0.5f;
    if (++Index_ == Buffer_.size()) Index_ = 0;
    return Buffered - Input;
  }

 private:
  std::vector<float> Buffer_;
  size_t Index_ = 0;
};

// Eight damped combs and four all-passes per side, the right side's delays a little longer;
// both sides are fed the same mono sum of the dry mix.
void AddReverb(TStereo& Mix, float Wet) {
  const int Combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int AllPasses[] = {556, 441, 341, 225};
  std::vector<float> Tails[2];
  for (int Side = 0; Side < 2; ++Side) {
    std::vector<TComb> CombFilters;
    std::vector<TAllPass> AllPassFilters;
    for (int Length : Combs) CombFilters.emplace_back(Length + 23 * Side);
    for (int Length : AllPasses) AllPassFilters.emplace_back(Length + 23 * Side);
    std::vector<float>& Tail = Tails[Side];
    Tail.resize(Mix.Left.size());
    for (size_t i = 0; i < Tail.size(); ++i) {
      const float Input = (Mix.Left[i] + Mix.Right[i]) * 0.015f;
      float Sum = 0;
      for (TComb& Comb : CombFilters) Sum += Comb.Process(Input, 0.86f, 0.25f);
      for (TAllPass& Pass : AllPassFilters) Sum = Pass.Process(Sum);
      Tail[i] = Sum;
    }
  }
  for (size_t i = 0; i < Mix.Left.size(); ++i) {
    Mix.Left[i] += Wet * Tails[0][i];
    Mix.Right[i] += Wet * Tails[1][i];
  }
}

}  // namespace

TPcmStereo RenderMusic() {
  double TotalBeats = 0;
  const std::vector<TNote> Notes = Compose(TotalBeats);
  const size_t Length = static_cast<size_t>(TotalBeats * BeatSeconds * SampleRate);
  TStereo Mix{std::vector<float>(Length, 0.f), std::vector<float>(Length, 0.f)};
  TRandom Noise(31415);
  for (const TNote& Note : Notes) RenderNote(Note, Mix, Noise);
  AddReverb(Mix, 3.0f);

  // Fade the last two seconds to silence, then scale so the loudest sample sits at -1.5 dB,
  // leaving the encoder room for its own overshoot.
  const size_t Fade = 2 * SampleRate;
  for (size_t i = 0; i < Fade && i < Length; ++i) {
    const float Gain = static_cast<float>(i) / Fade;
    Mix.Left[Length - 1 - i] *= Gain;
    Mix.Right[Length - 1 - i] *= Gain;
  }
  float Peak = 1e-6f;
  for (size_t i = 0; i < Length; ++i) Peak = std::max({Peak, std::fabs(Mix.Left[i]), std::fabs(Mix.Right[i])});
  const double Scale = 0.84 * 32767.0 / Peak;
  TPcmStereo Pcm;
  Pcm.SampleRate = SampleRate;
  Pcm.Left.resize(Length);
  Pcm.Right.resize(Length);
  for (size_t i = 0; i < Length; ++i) {
    Pcm.Left[i] = static_cast<int16_t>(std::lround(Mix.Left[i] * Scale));
    Pcm.Right[i] = static_cast<int16_t>(std::lround(Mix.Right[i] * Scale));
  }
  return Pcm;
}

void WriteMusic(const std::string& Path) { WriteMp3File(Path, RenderMusic()); }
