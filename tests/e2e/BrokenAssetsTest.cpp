// The real program handed broken assets, one file at a time: each model, each texture, each
// room bitmap, each shader source and the music, in turn missing, empty, cut to half its
// length, with its first bytes overwritten, or replaced by a FIFO that no one writes to.
// Whatever the damage, the program must not crash (no signal, no sanitizer report) nor wait
// on the FIFO, and must end the way its start-up rules say:
//
//   - a missing or unreadable model stays empty, named on standard error, and the run goes on;
//   - a texture a reader refuses shows that reader's message, the material goes untextured
//     and the run goes on;
//   - an error that start-up does not catch (a texture kind that raises one, a room bitmap,
//     a shader source that cannot be read) is shown in the start-up box and the remaining
//     steps are skipped; frames then run with what was built (a room that was never built
//     leaves a plain background);
//   - music that cannot be opened stops start-up before any GL state: a message, no frame,
//     exit status 1.
//
// The run saves a picture, so whatever the damage its last line on standard error names
// every file that failed to load, and a run that still wrote its picture ends with status 3
// (a script can tell it from a good one); damage a loader makes good (a JPEG cut short, music
// whose start is garbled) leaves status 0 and no such line.
//
// With --frames the program shows its message boxes on standard error alone, so every
// message is read there. Cases run two at a time on one private Xvfb screen.
//
// Every file is damaged once, and every damage meets every group of files (the models, the
// pictures of each format, the room bitmaps, the vertex and the fragment sources, the music):
// a group of fewer than five files has its files damaged in turn until all five damages are
// done. ORRERY_BROKEN_ASSETS=all runs every file with every damage instead (210 runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Screenshot.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr int Frames = 1;
// Only keeps a hung program from hanging the suite; no speed is measured.
constexpr int ExitBoundMs = 180000;
// A program that waits on a FIFO would wait for ever: cut short sooner.
constexpr int FifoExitBoundMs = 60000;
constexpr int RunsAtOnce = 2;

enum class TKind { Model, Texture, RoomBitmap, Shader, Music };
enum class TDamage { Missing, Empty, Truncated, Corrupted, Fifo };

// How a run must end.
enum class TEnd {
  RunsOn,          // start-up completes; frames run with the room; status 0
  StartupStopped,  // the start-up box shows the error; later steps skipped; frames still run
  NoRendering,     // the start-up box shows the error before any GL state; no frame; status 1
};

struct TExpectation {
  TEnd End = TEnd::RunsOn;
  bool RoomShown = true;
  std::string Message;  // a line standard error must hold ("" for none in particular)
  bool Listed = true;   // named on the last line as a file that failed to load
};

struct TCase {
  std::string File;
  TKind Kind;
  TDamage Damage;
  TExpectation Expect;
};

const char* DamageName(TDamage Damage) {
  switch (Damage) {
    case TDamage::Missing: return "missing";
    case TDamage::Empty: return "empty";
    case TDamage::Truncated: return "truncated";
    case TDamage::Corrupted: return "corrupted";
    case TDamage::Fifo: return "FIFO";
  }
  return "?";
}

const char* EndName(TEnd End) {
  switch (End) {
    case TEnd::RunsOn: return "runs on";
    case TEnd::StartupStopped: return "start-up stopped";
    case TEnd::NoRendering: return "no rendering";
  }
  return "?";
}

std::string Extension(const std::string& Name) {
  std::string Tail = fs::path(Name).extension().string();
  std::transform(Tail.begin(), Tail.end(), Tail.begin(), [](unsigned char C) { return std::tolower(C); });
  return Tail;
}

// What the program must do with File under Damage. Message lines are "Caption: Text", as the
// standard-error box writes them; the start-up box's caption is "orrery".
TExpectation Expected(const std::string& File, TKind Kind, TDamage Damage) {
  const std::string Quoted = "\"" + File + "\"";
  TExpectation E;
  switch (Kind) {
    case TKind::Model:
      // Missing, empty, not a file or not a 3DS file: the model stays empty and is named. Cut
      // short: the loader keeps what it read before the cut, and the program says so.
      E.Message = Damage == TDamage::Truncated ? "orrery: " + Quoted + " breaks off "
                                               : "orrery: " + Quoted + " could not be loaded; its model stays empty";
      break;
    case TKind::Texture: {
      const std::string Ext = Extension(File);
      if (Ext == ".bmp") {
        switch (Damage) {
          case TDamage::Missing:
          case TDamage::Fifo:
            E.Message = "BMP Unit: Error opening " + File;
            break;
          case TDamage::Empty:
          case TDamage::Corrupted:
            E.Message = "BMP Unit: Unsupported bitmap " + File;
            break;
          case TDamage::Truncated:
            E.Message = "BMP Unit: Error reading bitmap data";
            break;
        }
      } else if (Ext == ".jpg") {
        switch (Damage) {
          case TDamage::Missing:
          case TDamage::Corrupted:
          case TDamage::Fifo:
            E.Message = "BMP Unit: Couldn't load JPG - " + Quoted;
            break;
          case TDamage::Empty:
            // Nothing to decode: the decoder's error leaves LoadTexture, the model loading
            // and so start-up. The room is one of the steps skipped.
            E.End = TEnd::StartupStopped;
            E.RoomShown = false;
            E.Message = "orrery: Couldn't decode JPG - " + Quoted;
            break;
          case TDamage::Truncated:
            // libjpeg fills the missing rows with grey and warns: the picture loads as far as
            // it decoded, and the file is named as damaged.
            E.Message = "BMP Unit: JPG " + Quoted + " is damaged: Premature end of JPEG file";
            break;
        }
      } else {
        switch (Damage) {
          case TDamage::Missing:
          case TDamage::Fifo:
            E.Message = "TGA Texture: File not found  - " + File;
            break;
          case TDamage::Empty:
            // Shorter than its header: an error, not a message of the reader's.
            E.End = TEnd::StartupStopped;
            E.RoomShown = false;
            E.Message = "orrery: Cannot read the header of TGA file " + Quoted;
            break;
          case TDamage::Truncated:
            E.Message = "TGA File Error: Couldn't read file " + Quoted + ".";
            break;
          case TDamage::Corrupted:
            E.Message = "TGA File Error: Couldn't load " + Quoted + ". Only 24 and 32bit TGA supported.";
            break;
        }
      }
      break;
    }
    case TKind::RoomBitmap:
      E.End = TEnd::StartupStopped;
      E.RoomShown = false;
      E.Message = "orrery: Cannot read the bitmap " + Quoted;
      if (Damage == TDamage::Fifo) E.Message += ": it is not a regular file";
      break;
    case TKind::Shader:
      if (Damage == TDamage::Missing || Damage == TDamage::Fifo) {
        E.End = TEnd::StartupStopped;
        E.Message = "orrery: Cannot open file " + Quoted;
        if (Damage == TDamage::Fifo) E.Message += ": it is not a regular file";
      } else {
        // Read, but not GLSL: the shader or its program is named with the driver's log.
        E.Message = Quoted;
      }
      break;
    case TKind::Music:
      if (Damage == TDamage::Missing || Damage == TDamage::Empty || Damage == TDamage::Fifo) {
        E.End = TEnd::NoRendering;
        E.RoomShown = false;
        E.Message = Damage == TDamage::Fifo    ? "orrery: Couldn't open " + File + ": it is not a regular file"
                    : Damage == TDamage::Empty ? "orrery: Cannot decode the music file " + Quoted + ": it holds no MP3 audio"
                                               : "orrery: ";
      } else {
        E.Listed = false;  // the decoder finds its frames after the damage
      }
      break;
  }
  return E;
}

const TDamage Damages[] = {TDamage::Missing, TDamage::Empty, TDamage::Truncated, TDamage::Corrupted, TDamage::Fifo};
constexpr size_t DamageCount = sizeof Damages / sizeof Damages[0];

struct TAssetFile {
  std::string Name;
  TKind Kind;
  bool operator<(const TAssetFile& Other) const { return Name < Other.Name; }
};

// Every file of the assets folder the program reads, with its kind.
std::vector<TAssetFile> AssetFiles(const std::string& Dir) {
  std::vector<TAssetFile> Files;
  for (const auto& Entry : fs::directory_iterator(Dir)) {
    if (!Entry.is_regular_file()) continue;
    const std::string Name = Entry.path().filename().string();
    const std::string Ext = Extension(Name);
    if (Name == "wallpaper.bmp" || Name == "parkety.bmp")
      Files.push_back({Name, TKind::RoomBitmap});
    else if (Ext == ".3ds")
      Files.push_back({Name, TKind::Model});
    else if (Ext == ".bmp" || Ext == ".jpg" || Ext == ".tga")
      Files.push_back({Name, TKind::Texture});
    else if (Ext == ".vert" || Ext == ".frag")
      Files.push_back({Name, TKind::Shader});
    else if (Ext == ".mp3")
      Files.push_back({Name, TKind::Music});
  }
  std::sort(Files.begin(), Files.end());
  return Files;
}

// The cases of one group of files: each file damaged once, the damages in turn, and the
// files again in turn until every damage has been done once.
void AddGroupCases(const std::vector<TAssetFile>& Group, bool Every, std::vector<TCase>& Cases) {
  if (Group.empty()) return;
  const size_t Runs = Every ? Group.size() * DamageCount : std::max(Group.size(), DamageCount);
  for (size_t J = 0; J < Runs; ++J) {
    const TAssetFile& File = Group[Every ? J / DamageCount : J % Group.size()];
    const TDamage D = Damages[J % DamageCount];
    Cases.push_back({File.Name, File.Kind, D, Expected(File.Name, File.Kind, D)});
  }
}

void Damage(const std::string& Path, TDamage Damage) {
  std::vector<uint8_t> Bytes = ReadFileBytes(Path);
  switch (Damage) {
    case TDamage::Missing:
      fs::remove(Path);
      return;
    case TDamage::Fifo:
      fs::remove(Path);
      MakeFifo(Path);
      return;
    case TDamage::Empty:
      Bytes.clear();
      break;
    case TDamage::Truncated:
      Bytes.resize(Bytes.size() / 2);
      break;
    case TDamage::Corrupted:
      std::fill(Bytes.begin(), Bytes.begin() + std::min<size_t>(64, Bytes.size()), 0xA5);
      break;
  }
  std::ofstream(Path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

// The line of Text that holds Part, "" when none does.
std::string LineHolding(const std::string& Text, const std::string& Part) {
  const size_t At = Text.find(Part);
  if (At == std::string::npos) return "";
  const size_t Begin = Text.rfind('\n', At);
  const size_t End = Text.find('\n', At);
  return Text.substr(Begin == std::string::npos ? 0 : Begin + 1,
                     End == std::string::npos ? std::string::npos : End - (Begin == std::string::npos ? 0 : Begin + 1));
}

// The share of the picture's most common colour. The room's walls and floor fill every view
// from inside it with their patterns, so no colour covers much of an intact picture (under
// 1%); without the room the cleared background does (half of it or more).
double DominantShare(const TRgbImage& Image) {
  std::unordered_map<uint32_t, size_t> Counts;
  size_t Most = 0;
  for (size_t I = 0; I + 2 < Image.Pixels.size(); I += 3) {
    const uint32_t Colour = uint32_t(Image.Pixels[I]) << 16 | uint32_t(Image.Pixels[I + 1]) << 8 | Image.Pixels[I + 2];
    Most = std::max(Most, ++Counts[Colour]);
  }
  return Image.Pixels.empty() ? 0 : double(Most) / double(Image.Pixels.size() / 3);
}

// The share of the picture in the final view's clear colour (black): the room's walls and
// floor hide it wherever nothing else stands in front of them. (A model that lost its
// texture is drawn in one flat colour and may cover much of the picture, so the most common
// colour alone does not say whether the room is there.)
double BackgroundShare(const TRgbImage& Image) {
  size_t Black = 0;
  for (size_t I = 0; I + 2 < Image.Pixels.size(); I += 3)
    if (Image.Pixels[I] == 0 && Image.Pixels[I + 1] == 0 && Image.Pixels[I + 2] == 0) ++Black;
  return Image.Pixels.empty() ? 0 : double(Black) / double(Image.Pixels.size() / 3);
}

// One case's run: its own copy of the assets with the damage done, the program started.
struct TRun {
  const TCase* Case;
  std::unique_ptr<TAssetsCopy> Assets;
  std::unique_ptr<TChild> Program;
};

class BrokenAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A small screen: the checks need the room in the picture, not its detail.
    if (HaveTools({"Xvfb"})) Server = new TXServer(false, 640, 360);
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  std::unique_ptr<TRun> Start(const TCase& Case) {
    auto Run = std::make_unique<TRun>();
    Run->Case = &Case;
    Run->Assets = std::make_unique<TAssetsCopy>();
    Damage(Run->Assets->File(Case.File), Case.Damage);
    TChild::TOptions Options = ProgramRunOptions(Server->Display(), Run->Assets->Path());
    Options.SetEnv.push_back("ORRERY_TRACE=1");
    Options.StdoutFile = Run->Assets->File("stdout.txt");
    Options.StderrFile = Run->Assets->File("stderr.txt");
    Run->Program = std::make_unique<TChild>(
        std::vector<std::string>{OrreryBinary(), "--frames", std::to_string(Frames), "--screenshot",
                                 Run->Assets->File("shot.png")},
        Options);
    return Run;
  }

  void Check(TRun& Run) {
    const TCase& Case = *Run.Case;
    const TExpectation& Expect = Case.Expect;
    SCOPED_TRACE(Case.File + " " + DamageName(Case.Damage) + ", expected: " + EndName(Expect.End));
    int Status = -1;
    const bool Exited = Run.Program->WaitExit(Case.Damage == TDamage::Fifo ? FifoExitBoundMs : ExitBoundMs, Status);
    const std::string Stderr = ReadTextFile(Run.Assets->File("stderr.txt"));
    ASSERT_TRUE(Exited) << "the program did not end\n" << Stderr;
    // The table of outcomes: one line a case, with the message line the case looks for.
    const std::string Shown = Expect.Message.empty() ? "" : LineHolding(Stderr, Expect.Message);
    std::printf("  %-22s %-9s  status %3d  %-16s  %s\n", Case.File.c_str(), DamageName(Case.Damage),
                Status, EndName(Expect.End), Shown.c_str());
    std::fflush(stdout);
    EXPECT_LT(Status, 128) << "ended by a signal\n" << Stderr;
    EXPECT_EQ(Stderr.find("Sanitizer"), std::string::npos) << Stderr;
    EXPECT_EQ(Stderr.find("runtime error:"), std::string::npos) << Stderr;
    if (!Expect.Message.empty()) {
      EXPECT_NE(Stderr.find(Expect.Message), std::string::npos)
          << "no \"" << Expect.Message << "\" in:\n" << Stderr;
    }
    // The last line names the damaged file among those that failed, or there is none.
    const std::string Body = Stderr.substr(0, Stderr.size() - (!Stderr.empty() && Stderr.back() == '\n'));
    const std::string LastLine = Body.substr(Body.rfind('\n') + 1);
    const std::string FailedLine = "of the scene's files failed to load:";
    if (Expect.Listed) {
      EXPECT_EQ(LastLine.rfind("orrery: ", 0), 0u) << Stderr;
      EXPECT_NE(LastLine.find(FailedLine), std::string::npos) << Stderr;
      EXPECT_NE(LastLine.find("\"" + Case.File + "\""), std::string::npos) << Stderr;
    } else {
      EXPECT_EQ(Stderr.find(FailedLine), std::string::npos) << Stderr;
    }

    const bool Closed = Stderr.find("orrery: FormClose") != std::string::npos;
    if (Expect.End == TEnd::NoRendering) {
      EXPECT_EQ(Status, 1) << Stderr;
      EXPECT_FALSE(Closed) << "a window ran although start-up stopped before GL\n" << Stderr;
      EXPECT_FALSE(fs::exists(Run.Assets->File("shot.png")));
      return;
    }
    EXPECT_EQ(Status, Expect.Listed ? 3 : 0) << Stderr;
    EXPECT_TRUE(Closed) << "the frames did not run to the close\n" << Stderr;
    const std::string Shot = Run.Assets->File("shot.png");
    ASSERT_TRUE(fs::exists(Shot)) << Stderr;
    const TRgbImage Picture = ReadPng(Shot);
    const double Dominant = DominantShare(Picture);
    if (Expect.RoomShown) {
      EXPECT_LT(BackgroundShare(Picture), 0.1) << "the room is missing from the picture\n" << Stderr;
    } else {
      EXPECT_GT(Dominant, 0.3) << "a room is drawn although its step was skipped\n" << Stderr;
    }
  }

  static TXServer* Server;
};

TXServer* BrokenAssetsTest::Server = nullptr;

TEST_F(BrokenAssetsTest, EveryFileMissingEmptyTruncatedOrCorrupted) {
  if (!Server) GTEST_SKIP() << "Xvfb is missing";
  ASSERT_TRUE(Server->Ready()) << Server->Error();
  const std::string Assets = BuiltAssetsDir();
  ASSERT_TRUE(fs::exists(Assets + "/orvel.mp3")) << "the assets folder is not built";

  // Groups: kind and extension.
  std::map<std::pair<int, std::string>, std::vector<TAssetFile>> Groups;
  int PerKind[5] = {};
  for (const TAssetFile& File : AssetFiles(Assets)) {
    ++PerKind[int(File.Kind)];
    Groups[{int(File.Kind), Extension(File.Name)}].push_back(File);
  }
  const char* Every = std::getenv("ORRERY_BROKEN_ASSETS");
  std::vector<TCase> Cases;
  for (const auto& Group : Groups) AddGroupCases(Group.second, Every && std::string(Every) == "all", Cases);
  EXPECT_EQ(PerKind[int(TKind::Model)], 13);
  EXPECT_GE(PerKind[int(TKind::Texture)], 1);
  EXPECT_EQ(PerKind[int(TKind::RoomBitmap)], 2);
  EXPECT_EQ(PerKind[int(TKind::Shader)], 12);
  EXPECT_EQ(PerKind[int(TKind::Music)], 1);

  std::vector<std::unique_ptr<TRun>> Running;
  for (const TCase& Case : Cases) {
    if (Running.size() == RunsAtOnce) {
      Check(*Running.front());
      Running.erase(Running.begin());
    }
    Running.push_back(Start(Case));
  }
  for (auto& Run : Running) Check(*Run);
}

}  // namespace
