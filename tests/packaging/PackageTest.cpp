// The Debian package as `make deb` makes it (ctest's packaging.Build makes it first, into
// build/package-test): its control fields, its files, lintian's verdict, and the program run
// from it. In CI, as root, on a machine where the package is not installed, it is installed
// for real with apt, run from an empty folder and removed again, leaving nothing behind;
// elsewhere it is unpacked (dpkg-deb -x) and run from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/packaging/Installation.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitBoundMs = 120000;

std::string Trimmed(std::string Text) {
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == ' ')) Text.pop_back();
  return Text;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools({"dpkg-deb", "dpkg"})) GTEST_SKIP() << "dpkg-deb is missing";
    std::string Arch;
    ASSERT_EQ(RunShell("dpkg --print-architecture", &Arch), 0);
    Deb = std::string(ORRERY_BINARY_DIR) + "/package-test/orrery_" ORRERY_VERSION "_" + Trimmed(Arch) + ".deb";
    ASSERT_TRUE(fs::exists(Deb)) << Deb << " is missing: ctest's packaging.Build makes it";
  }
  std::string Field(const std::string& Name) {
    std::string Value;
    EXPECT_EQ(RunShell("dpkg-deb -f '" + Deb + "' " + Name, &Value), 0) << Value;
    return Trimmed(Value);
  }
  std::string Deb;
  TTempDir Empty;
};

}  // namespace

TEST_F(PackageTest, ControlFieldsNameWhatTheProgramNeedsToRunAndNothingMore) {
  EXPECT_EQ(Field("Package"), "orrery");
  EXPECT_EQ(Field("Version"), ORRERY_VERSION);
  EXPECT_EQ(Field("Section"), "graphics");
  EXPECT_FALSE(Field("Maintainer").empty());
  const std::string Depends = Field("Depends");
  // What the program loads by name, what it links, what its video module links.
  for (const char* Needed : {"libgl1", "libglu1-mesa", "libegl1", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0",
                             "libjpeg62-turbo", "libpng16-16", "libavcodec", "libavformat"})
    EXPECT_NE(Depends.find(Needed), std::string::npos) << Needed << " missing from: " << Depends;
  // No development packages, no test tools.
  std::istringstream Each(Depends);
  for (std::string Package; std::getline(Each, Package, ',');) {
    EXPECT_EQ(Package.find("-dev"), std::string::npos) << Package;
    for (const char* Tool : {"xvfb", "gtest", "lintian", "xdotool", "stb", "lame"})
      EXPECT_EQ(Package.find(Tool), std::string::npos) << Package;
  }
}

TEST_F(PackageTest, HoldsWhatMakeInstallInstallsUnderUsr) {
  std::string Listing;
  ASSERT_EQ(RunShell("dpkg-deb -c '" + Deb + "'", &Listing), 0) << Listing;
  std::set<std::string> Files;
  std::istringstream Lines(Listing);
  for (std::string Line; std::getline(Lines, Line);) {
    // "-rw-r--r-- root/root  1234 2026-01-01 00:00 ./usr/share/..."
    std::istringstream Words(Line);
    std::string Mode, Owner, Size, Day, Time, Path;
    Words >> Mode >> Owner >> Size >> Day >> Time >> Path;
    EXPECT_EQ(Owner, "root/root") << Line;
    if (Mode[0] == 'd') {
      EXPECT_EQ(Mode, "drwxr-xr-x") << Line;
      continue;
    }
    Files.insert(Path.substr(2));
    EXPECT_EQ(Mode, Path == "./usr/bin/orrery" ? "-rwxr-xr-x" : "-rw-r--r--") << Line;
  }
  std::set<std::string> Expected;
  for (const std::string& File : InstalledFiles()) Expected.insert("usr/" + File);
  EXPECT_EQ(Files, Expected);
}

TEST_F(PackageTest, LintianReportsNoError) {
  if (!HaveTools({"lintian"})) GTEST_SKIP() << "lintian is missing (make test installs it)";
  std::string Report;
  RunShell("lintian --no-tag-display-limit '" + Deb + "'", &Report);
  std::istringstream Lines(Report);
  for (std::string Line; std::getline(Lines, Line);) EXPECT_NE(Line.rfind("E: ", 0), 0u) << Line;
  RecordProperty("lintian", Report);
}

TEST_F(PackageTest, ItsChangelogIsForItsVersion) {
  TTempDir Unpacked;
  ASSERT_EQ(RunShell("dpkg-deb -x '" + Deb + "' '" + Unpacked.Path() + "'"), 0);
  std::string Changelog;
  ASSERT_EQ(RunShell("gzip -dc '" + Unpacked.File("usr/share/doc/orrery/changelog.gz") + "'", &Changelog), 0);
  EXPECT_EQ(Changelog.rfind("orrery (" ORRERY_VERSION ") ", 0), 0u) << Changelog;
}

TEST_F(PackageTest, RunsFromAnyFolderAsTheBuildTreeDoes) {
  const std::vector<uint8_t> Reference = BuildTreeFrame();
  ASSERT_FALSE(Reference.empty()) << "the build tree's program drew no frame";

  const char* Ci = std::getenv("CI");
  std::string Status;
  RunShell("dpkg-query -W -f='${Status}' orrery", &Status);
  const bool ForReal = Ci && std::string(Ci) == "true" && geteuid() == 0 &&
                       Status.find("ok installed") == std::string::npos && !fs::exists("/usr/bin/orrery") &&
                       !fs::exists("/usr/share/orrery");
  if (!ForReal) {
    // Unpacked where it stands, the package's program finds its files beside it.
    TTempDir Unpacked;
    ASSERT_EQ(RunShell("dpkg-deb -x '" + Deb + "' '" + Unpacked.Path() + "'"), 0);
    const TProgramRun Run =
        RunProgramAt(Unpacked.File("usr/bin/orrery"), "", Empty.Path(), FrameArgs("frame.png"), ExitBoundMs);
    ASSERT_EQ(Run.Status, 0) << Run.Stderr;
    EXPECT_TRUE(ReadFileBytes(Empty.File("frame.png")) == Reference) << "the package's program drew another picture";
    return;
  }

  // Installed as a user installs it; apt takes the dependencies from what is installed.
  std::string Log;
  ASSERT_EQ(RunShell("DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends '" + Deb + "'", &Log),
            0)
      << Log;
  std::string Files;
  RunShell("dpkg-query -L orrery", &Files);
  const TProgramRun Run = RunProgramAt("/usr/bin/orrery", "", Empty.Path(), FrameArgs("frame.png"), ExitBoundMs);
  std::string Which;
  RunShell("command -v orrery", &Which);
  ASSERT_EQ(RunShell("DEBIAN_FRONTEND=noninteractive apt-get remove -y orrery", &Log), 0) << Log;

  EXPECT_EQ(Trimmed(Which), "/usr/bin/orrery") << "the menu entry's Exec=orrery finds no program";
  EXPECT_EQ(Run.Status, 0) << Run.Stderr;
  EXPECT_TRUE(ReadFileBytes(Empty.File("frame.png")) == Reference) << "the installed program drew another picture";
  // Removed, it leaves nothing behind: no file, no folder of its own, no package state.
  std::istringstream Lines(Files);
  for (std::string Path; std::getline(Lines, Path);) {
    if (Path.find("orrery") != std::string::npos) {
      EXPECT_FALSE(fs::exists(Path)) << Path << " is left behind";
    }
  }
  RunShell("dpkg-query -W -f='${Status}' orrery", &Status);
  EXPECT_EQ(Status.find("ok installed"), std::string::npos) << Status;
  EXPECT_EQ(Status.find("config-files"), std::string::npos) << Status;
}
