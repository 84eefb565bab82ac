// Where the scene's files are read from: the choice between the working directory, the
// installed data folder and --data, made from the files each holds; the move into the chosen
// folder, which leaves the output files where the user meant them; and the note that every
// message then carries when files are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "platform/MessageBox.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// What a folder holds of the scene's files.
enum class THolds { Nothing, Wallpaper, AllButMusic, Everything, NoFolder };

void Fill(const std::string& Folder, THolds Holds) {
  if (Holds == THolds::NoFolder) return;
  fs::create_directories(Folder);
  for (const std::string& Name : SceneFileNames()) {
    const bool Take = Holds == THolds::Everything || (Holds == THolds::AllButMusic && Name != "orvel.mp3") ||
                      (Holds == THolds::Wallpaper && Name == "wallpaper.bmp");
    if (Take) std::ofstream(Folder + "/" + Name) << "x";
  }
}

}  // namespace

TEST(DataFolder, SceneFileNamesAreTheFilesTheBuildWrites) {
  const std::vector<std::string> Names = SceneFileNames();
  // The music, the two room pictures, thirteen models, twelve shader sources.
  EXPECT_EQ(Names.size(), 28u);
  EXPECT_EQ(std::set<std::string>(Names.begin(), Names.end()).size(), Names.size()) << "a name twice";
  ASSERT_TRUE(ProgramBuilt()) << "build/assets is not written";
  for (const std::string& Name : Names)
    EXPECT_TRUE(fs::exists(BuiltAssetsDir() + "/" + Name)) << Name << " is not in build/assets";
}

struct TChoiceCase {
  const char* Name;
  THolds Work, Installed, Asked;  // Asked NoFolder: --data not given
  enum TWhere { WorkingDir, InstalledDir, AskedDir } Chosen;
  std::vector<TWhere> Noted;  // the folders the note names; none: no note
};

void PrintTo(const TChoiceCase& C, std::ostream* Out) { *Out << C.Name; }

class DataFolderChoice : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(DataFolderChoice, FollowsTheFilesEachFolderHolds) {
  const TChoiceCase& C = GetParam();
  TTempDir Root;
  const std::string Work = Root.File("work"), Installed = Root.File("share/orrery"),
                    Asked = Root.File("mine");
  fs::create_directories(Work);
  Fill(Work, C.Work == THolds::NoFolder ? THolds::Nothing : C.Work);
  Fill(Installed, C.Installed);
  Fill(Asked, C.Asked);
  const std::string Paths[] = {Work, Installed, Asked};

  const TDataFolderChoice Choice =
      ChooseDataFolder(Work, Installed, C.Asked == THolds::NoFolder ? "" : Asked);
  EXPECT_EQ(Choice.Folder, C.Chosen == TChoiceCase::WorkingDir ? "" : Paths[C.Chosen]);
  if (C.Noted.empty()) {
    EXPECT_EQ(Choice.Note, "");
    return;
  }
  for (int Where : {0, 1, 2}) {
    const bool Named = Choice.Note.find(Paths[Where]) != std::string::npos;
    const bool Expected = std::find(C.Noted.begin(), C.Noted.end(), Where) != C.Noted.end();
    EXPECT_EQ(Named, Expected) << Paths[Where] << " in: " << Choice.Note;
  }
  // Which folder is read, and how to set it right.
  const std::string ReadFrom = C.Chosen == TChoiceCase::WorkingDir ? "the working directory, " + Work : Paths[C.Chosen];
  EXPECT_EQ(Choice.Note.rfind("(the scene's files are read from " + ReadFrom + ", which lacks some of them; ", 0), 0u)
      << Choice.Note;
  EXPECT_NE(Choice.Note.find("--data"), std::string::npos) << Choice.Note;
}

using W = TChoiceCase;
using H = THolds;
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderChoice,
    ::testing::Values(
        // A working directory that holds the whole scene is read first.
        TChoiceCase{"WorkingDirWins", H::Everything, H::Everything, H::NoFolder, W::WorkingDir, {}},
        // One that holds part of it is not: a pictures folder with a wallpaper.bmp of its own
        // does not hide the installed files, nor does a copy that lost its music.
        TChoiceCase{"StrayWallpaperReadsTheInstalledFolder", H::Wallpaper, H::Everything, H::NoFolder,
                    W::InstalledDir, {}},
        TChoiceCase{"WorkingDirLackingMusicReadsTheInstalledFolder", H::AllButMusic, H::Everything, H::NoFolder,
                    W::InstalledDir, {}},
        // With no installed folder to go to, it is read, and the note names it.
        TChoiceCase{"WorkingDirLackingMusicWithoutAnInstalledFolder", H::AllButMusic, H::NoFolder, H::NoFolder,
                    W::WorkingDir, {W::WorkingDir}},
        // Holding none of them: the installed folder, silently when it is whole.
        TChoiceCase{"EmptyWorkingDirReadsTheInstalledFolder", H::Nothing, H::Everything, H::NoFolder,
                    W::InstalledDir, {}},
        TChoiceCase{"InstalledFolderLackingAFile", H::Nothing, H::AllButMusic, H::NoFolder, W::InstalledDir,
                    {W::InstalledDir}},
        TChoiceCase{"NeitherHoldsAny", H::Nothing, H::Nothing, H::NoFolder, W::WorkingDir,
                    {W::WorkingDir, W::InstalledDir}},
        // A program run from its build tree has no installed folder, and names none.
        TChoiceCase{"NoInstalledFolder", H::Nothing, H::NoFolder, H::NoFolder, W::WorkingDir, {W::WorkingDir}},
        // --data names the folder, whatever the others hold.
        TChoiceCase{"DataWinsOverTheWorkingDir", H::Everything, H::Everything, H::Everything, W::AskedDir, {}},
        TChoiceCase{"DataLackingAFile", H::Everything, H::Everything, H::AllButMusic, W::AskedDir, {W::AskedDir}},
        TChoiceCase{"DataHoldingNone", H::Nothing, H::Everything, H::Nothing, W::AskedDir, {W::AskedDir}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The move itself, in this process: outputs are anchored where the user stood, the working
// directory becomes the chosen folder.
class EnterDataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageNote(""); }
  TTempDir Root;
};

TEST_F(EnterDataFolderTest, MovesIntoTheDataFolderAndKeepsOutputsWhereTheUserStood) {
  const std::string Work = Root.File("work"), Data = Root.File("work/scene");
  fs::create_directories(Work);
  Fill(Data, THolds::Everything);
  TScopedWorkingDir Here(Work);
  TCommandLine Command = ParseCommandLine({"--data", "scene", "--screenshot", "f-%d.png", "--screenshot-frames",
                                           "1,2", "--frames", "2"});
  Command.Screenshots[2] = "/elsewhere/two.png";  // an absolute name stays as it is
  Command.Record = "out/v.mp4";
  Command.BenchmarkJson = "b.json";
  std::string Error;
  ASSERT_TRUE(EnterDataFolder(Command, Error)) << Error;
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Data));
  EXPECT_EQ(Command.Screenshots.at(1), Work + "/f-1.png");
  EXPECT_EQ(Command.Screenshots.at(2), "/elsewhere/two.png");
  EXPECT_EQ(Command.Screenshot, Work + "/f-%d.png");
  EXPECT_EQ(Command.Record, Work + "/out/v.mp4");
  EXPECT_EQ(Command.BenchmarkJson, Work + "/b.json");
}

TEST_F(EnterDataFolderTest, AWorkingDirHoldingTheFilesChangesNothing) {
  Fill(Root.Path(), THolds::Everything);
  TScopedWorkingDir Here(Root.Path());
  TCommandLine Command = ParseCommandLine({"--frames", "2", "--screenshot", "a.png"});
  const TCommandLine Before = Command;
  std::string Error;
  ASSERT_TRUE(EnterDataFolder(Command, Error)) << Error;
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Root.Path()));
  EXPECT_EQ(Command.Screenshots, Before.Screenshots);
  EXPECT_EQ(Command.Screenshot, "a.png");
  TRecordingMessageBox Box;
  ShowMessageBox("Couldn't load JPG - \"wood.jpg\"", "BMP Unit");
  ASSERT_EQ(Box.Messages.size(), 1u);
  EXPECT_EQ(Box.Messages[0].first, "Couldn't load JPG - \"wood.jpg\"");
}

// --data . reads the working directory whatever it lacks, and names it when files are missing.
TEST_F(EnterDataFolderTest, DataDotReadsTheWorkingDir) {
  Fill(Root.Path(), THolds::AllButMusic);
  TScopedWorkingDir Here(Root.Path());
  TCommandLine Command = ParseCommandLine({"--data", ".", "--frames", "2", "--screenshot", "a.png"});
  std::string Error;
  ASSERT_TRUE(EnterDataFolder(Command, Error)) << Error;
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Root.Path()));
  EXPECT_EQ(fs::path(Command.Screenshots.at(2)).parent_path(), fs::current_path());
  TRecordingMessageBox Box;
  ShowMessageBox("Couldn't open orvel.mp3", "orrery");
  ASSERT_EQ(Box.Messages.size(), 1u);
  EXPECT_EQ(Box.Messages[0].first, "Couldn't open orvel.mp3\n(the scene's files are read from " +
                                       fs::current_path().string() + ", which lacks some of them; give --data a folder "
                                       "that holds them all)");
}

TEST_F(EnterDataFolderTest, ADataFolderThatIsNoFolderIsRefusedWhereTheUserStands) {
  Root.Write("file", std::string("x"));
  TScopedWorkingDir Here(Root.Path());
  for (const char* Bad : {"missing", "file"}) {
    TCommandLine Command = ParseCommandLine({"--data", Bad});
    std::string Error;
    EXPECT_FALSE(EnterDataFolder(Command, Error)) << Bad;
    EXPECT_NE(Error.find(std::string("\"") + Bad + "\""), std::string::npos) << Error;
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Root.Path()));
  }
}

TEST_F(EnterDataFolderTest, EveryMessageCarriesTheNoteWhileFilesAreMissing) {
  // The build tree's program has no installed folder: from a folder holding nothing the
  // note names the working directory.
  TScopedWorkingDir Here(Root.Path());
  TCommandLine Command = ParseCommandLine({});
  std::string Error;
  ASSERT_TRUE(EnterDataFolder(Command, Error)) << Error;
  TRecordingMessageBox Box;
  ShowMessageBox("Couldn't open orvel.mp3", "orrery");
  ShowMessageBox("Couldn't load JPG - \"wood.jpg\"", "BMP Unit");
  ASSERT_EQ(Box.Messages.size(), 2u);
  for (const auto& Message : Box.Messages) {
    EXPECT_NE(Message.first.find("\n(the scene's files are read from the working directory, " +
                                 fs::current_path().string() + ", which lacks some of them; "),
              std::string::npos)
        << Message.first;
    EXPECT_EQ(Message.second.find("read from"), std::string::npos);
  }
  EXPECT_EQ(Box.Messages[1].first.rfind("Couldn't load JPG - \"wood.jpg\"\n", 0), 0u);
  SetMessageNote("");
  ShowMessageBox("plain", "c");
  EXPECT_EQ(Box.Messages[2].first, "plain");
}
