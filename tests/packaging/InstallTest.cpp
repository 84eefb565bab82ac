// `make install` as a user gets it: the build tree installed into a staging folder (DESTDIR)
// and the installed program run from there, from folders that hold none of its files, with
// --data, and with its video module; the menu entry; `make uninstall`.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Screenshot.h"
#include "tests/packaging/Installation.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

// Bounds that only keep a hung program from hanging the suite.
constexpr int ExitBoundMs = 120000;

// Permission bits of a path.
unsigned Mode(const std::string& Path) {
  struct stat Info {};
  return stat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

class InstallTest : public ::testing::Test {
 protected:
  // Installs under Prefix, as `make install DESTDIR=... PREFIX=...` does.
  void Install(const std::string& Prefix) {
    Staged = std::make_unique<TStagedInstall>(Prefix);
    ASSERT_TRUE(Staged->Ready()) << Staged->Log();
  }
  TProgramRun RunInstalled(const std::string& WorkingDir, const std::vector<std::string>& Args) {
    return RunProgramAt(Staged->Program(), "", WorkingDir, Args, ExitBoundMs);
  }
  std::unique_ptr<TStagedInstall> Staged;
  TTempDir Empty;  // a folder holding none of the scene's files
};

}  // namespace

TEST_F(InstallTest, LaysTheFilesOutAsDebianExpects) {
  Install("/usr");
  const std::set<std::string> Expected = InstalledFiles();
  std::set<std::string> Found;
  for (const std::string& File : FilesUnder(Staged->Root())) Found.insert(File);
  std::set<std::string> Wanted;
  for (const std::string& File : Expected) Wanted.insert("usr/" + File);
  EXPECT_EQ(Found, Wanted);

  // The program is executable, every other file plainly readable, every folder 0755.
  EXPECT_EQ(Mode(Staged->Program()), 0755u);
  for (const std::string& File : Expected) {
    if (File != "bin/orrery") {
      EXPECT_EQ(Mode(Staged->Path(File)), 0644u) << File;
    }
  }
  for (const auto& Entry : fs::recursive_directory_iterator(Staged->Root())) {
    if (Entry.is_directory()) {
      EXPECT_EQ(Mode(Entry.path().string()), 0755u) << Entry.path();
    }
  }

  // The icons are the sizes their folders say; the manual page and the README are the
  // sources, compressed.
  for (int Size : {48, 128, 256}) {
    const std::string Side = std::to_string(Size);
    const TRgbImage Icon = ReadPng(Staged->Path("share/icons/hicolor/" + Side + "x" + Side + "/apps/orrery.png"));
    EXPECT_EQ(Icon.Width, Size);
    EXPECT_EQ(Icon.Height, Size);
  }
  std::string Page, Readme;
  ASSERT_EQ(RunShell("gzip -dc '" + Staged->Path("share/man/man1/orrery.1.gz") + "'", &Page), 0);
  EXPECT_EQ(Page, ReadTextFile(std::string(ORRERY_SOURCE_DIR) + "/packaging/orrery.1"));
  ASSERT_EQ(RunShell("gzip -dc '" + Staged->Path("share/doc/orrery/README.md.gz") + "'", &Readme), 0);
  EXPECT_EQ(Readme, ReadTextFile(std::string(ORRERY_SOURCE_DIR) + "/README.md"));
  // The copyright file says that there is no licence yet, and whose the choice is.
  const std::string Copyright = ReadTextFile(Staged->Path("share/doc/orrery/copyright"));
  EXPECT_NE(Copyright.find("no licence"), std::string::npos) << Copyright;
  EXPECT_NE(Copyright.find("owner's decision"), std::string::npos) << Copyright;
}

TEST_F(InstallTest, FromAnEmptyFolderTheInstalledProgramDrawsTheBuildTreesFrame) {
  Install("/usr/local");
  const std::vector<uint8_t> Reference = BuildTreeFrame();
  ASSERT_FALSE(Reference.empty()) << "the build tree's program drew no frame";
  const std::set<std::string> DataBefore = FilesUnder(Staged->Path("share/orrery"));

  const TProgramRun Run = RunInstalled(Empty.Path(), FrameArgs("frame.png"));
  ASSERT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_EQ(Run.Stderr.find("read from"), std::string::npos) << Run.Stderr;
  // The picture lands where the program was started, not in the data folder it read from.
  EXPECT_EQ(FilesUnder(Empty.Path()), std::set<std::string>{"frame.png"});
  EXPECT_EQ(FilesUnder(Staged->Path("share/orrery")), DataBefore);
  EXPECT_TRUE(ReadFileBytes(Empty.File("frame.png")) == Reference) << "the installed program drew another picture";
}

TEST_F(InstallTest, AWorkingDirHoldingPartOfTheSceneIsPassedOver) {
  Install("/usr");
  const std::vector<uint8_t> Reference = BuildTreeFrame();
  ASSERT_FALSE(Reference.empty()) << "the build tree's program drew no frame";
  // A pictures folder with a wallpaper of its own, and a copy of the scene that lost its
  // music: the installed folder is read, silently, and the picture lands where it was asked.
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready());
  fs::remove(Assets.File("orvel.mp3"));
  Empty.Write("wallpaper.bmp", std::string("not the scene's"));
  for (const std::string& Folder : {Empty.Path(), Assets.Path()}) {
    const TProgramRun Run = RunInstalled(Folder, FrameArgs("frame.png"));
    ASSERT_EQ(Run.Status, 0) << Folder << ":\n" << Run.Stderr;
    EXPECT_EQ(Run.Stderr.find("read from"), std::string::npos) << Run.Stderr;
    EXPECT_TRUE(ReadFileBytes(Folder + "/frame.png") == Reference) << Folder << ": another picture";
  }
}

TEST_F(InstallTest, DataReadsTheScenesFilesFromAnotherFolder) {
  const std::vector<uint8_t> Reference = BuildTreeFrame();
  ASSERT_FALSE(Reference.empty()) << "the build tree's program drew no frame";
  TAssetsCopy Assets;
  ASSERT_TRUE(Assets.Ready());
  // Named relative to where the program starts, output relative to it as well.
  const std::string Relative = fs::relative(Assets.Path(), Empty.Path()).string();
  const TProgramRun Run =
      RunProgram("", Empty.Path(), {"--data", Relative, "--size", "320x180", "--frames", "40", "--screenshot", "f.png"},
                 ExitBoundMs);
  ASSERT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_TRUE(ReadFileBytes(Empty.File("f.png")) == Reference) << "--data drew another picture";
  EXPECT_FALSE(fs::exists(Assets.File("f.png")));

  // A folder lacking the music: the message names it and says what to do.
  fs::remove(Assets.File("orvel.mp3"));
  const TProgramRun Lacking =
      RunProgram("", Empty.Path(), {"--data", Assets.Path(), "--frames", "2", "--screenshot", "f.png"}, ExitBoundMs);
  EXPECT_EQ(Lacking.Status, 1);
  EXPECT_NE(Lacking.Stderr.find("Couldn't open orvel.mp3\n(the scene's files are read from " + Assets.Path() +
                                ", which lacks some of them; give --data a folder that holds them all)"),
            std::string::npos)
      << Lacking.Stderr;

  // No such folder: a usage error.
  const TProgramRun Missing = RunProgram("", Empty.Path(), {"--data", "no-such-folder", "--frames", "2"}, ExitBoundMs);
  EXPECT_EQ(Missing.Status, 2);
  EXPECT_NE(Missing.Stderr.find("--data: \"no-such-folder\" is not a folder"), std::string::npos) << Missing.Stderr;
}

TEST_F(InstallTest, MissingFilesNameTheFolderTheSceneIsReadFrom) {
  // The build tree's program, away from build/assets: it has no installed folder.
  const TProgramRun Away = RunProgram("", Empty.Path(), FrameArgs("frame.png"), ExitBoundMs);
  EXPECT_EQ(Away.Status, 1);
  EXPECT_NE(Away.Stderr.find("Couldn't open orvel.mp3\n(the scene's files are read from the working "
                             "directory, " + Empty.Path() + ", which lacks some of them; run orrery in build/assets"),
            std::string::npos)
      << Away.Stderr;

  // An installation that lost its music names its data folder.
  Install("/usr");
  fs::remove(Staged->Path("share/orrery/orvel.mp3"));
  const TProgramRun Damaged = RunInstalled(Empty.Path(), FrameArgs("frame.png"));
  EXPECT_EQ(Damaged.Status, 1);
  EXPECT_NE(Damaged.Stderr.find("(the scene's files are read from " + Staged->Path("share/orrery") +
                                ", which lacks some of them; reinstall orrery"),
            std::string::npos)
      << Damaged.Stderr;
}

TEST_F(InstallTest, TheVideoModuleComesFromTheInstalledLibraryFolderNeverTheWorkingDir) {
  Install("/usr");
  const std::vector<std::string> Record = {"--record", "v.mp4", "--frames", "3", "--size", "64x64"};
  const TProgramRun Run = RunInstalled(Empty.Path(), Record);
  ASSERT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_GT(fs::file_size(Empty.File("v.mp4")), 0u);
  fs::remove(Empty.File("v.mp4"));

  // Without it there, a module in the working directory (or beside the data) is not loaded.
  const std::string Module = Staged->Path(InstalledLibraryDir() + "/liborrery_video.so");
  fs::copy_file(Module, Empty.File("liborrery_video.so"));
  fs::copy_file(Module, Staged->Path("share/orrery/liborrery_video.so"));
  fs::remove(Module);
  const TProgramRun Lone = RunInstalled(Empty.Path(), Record);
  EXPECT_EQ(Lone.Status, 1);
  EXPECT_NE(Lone.Stderr.find("Cannot load the video module: " + Module), std::string::npos) << Lone.Stderr;
  EXPECT_FALSE(fs::exists(Empty.File("v.mp4")));
}

TEST_F(InstallTest, TheMenuEntryIsValidAndNamesTheInstalledProgramAndIcon) {
  Install("/usr");
  const std::string Entry = Staged->Path("share/applications/orrery.desktop");
  if (HaveTools({"desktop-file-validate"})) {
    std::string Output;
    EXPECT_EQ(RunShell("desktop-file-validate '" + Entry + "'", &Output), 0) << Output;
    EXPECT_EQ(Output, "");
  } else {
    ADD_FAILURE() << "desktop-file-validate is missing (make test installs desktop-file-utils)";
  }
  const std::string Text = ReadTextFile(Entry);
  // Started by name from the menu: the program in bin, its icon in the theme, no terminal.
  EXPECT_NE(Text.find("\nExec=orrery\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\nIcon=orrery\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\nTerminal=false\n"), std::string::npos) << Text;
  EXPECT_TRUE(fs::exists(Staged->Path("bin/orrery")));
  EXPECT_TRUE(fs::exists(Staged->Path("share/icons/hicolor/48x48/apps/orrery.png")));
}

TEST_F(InstallTest, UninstallRemovesWhatWasInstalledAndNothingElse) {
  Install("/usr");
  // Someone else's files beside ours stay.
  const std::string Theirs[] = {"bin/other", "share/applications/other.desktop", "share/doc/other/copyright"};
  for (const std::string& File : Theirs) {
    fs::create_directories(fs::path(Staged->Path(File)).parent_path());
    std::ofstream(Staged->Path(File)) << "theirs";
  }
  std::string Log;
  ASSERT_EQ(RunShell("DESTDIR='" + Staged->Root() + "' '" ORRERY_CMAKE_COMMAND "' -DBUILD='" ORRERY_BINARY_DIR
                     "' -DPREFIX=/usr -P '" ORRERY_SOURCE_DIR "/cmake/Uninstall.cmake'",
                     &Log),
            0)
      << Log;
  std::set<std::string> Left;
  for (const std::string& File : Theirs) Left.insert("usr/" + File);
  EXPECT_EQ(FilesUnder(Staged->Root()), Left);
  const std::string OwnFolders[] = {"share/orrery", InstalledLibraryDir(), "share/doc/orrery"};
  for (const std::string& Folder : OwnFolders) EXPECT_FALSE(fs::exists(Staged->Path(Folder))) << Folder;
}
