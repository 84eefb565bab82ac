// The files the program writes for its command line: written whole or not at all under the
// asked name, anything but a regular file written through and never removed, and every
// folder problem found before the write, with the system's reason.
#include <gtest/gtest.h>

#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
#include "tests/support/ProgramHarness.h"

namespace fs = std::filesystem;

namespace {

// The names in Dir, so that a temporary file left behind shows.
std::vector<std::string> Names(const std::string& Dir) {
  std::vector<std::string> Result;
  for (const auto& Entry : fs::directory_iterator(Dir)) Result.push_back(Entry.path().filename());
  std::sort(Result.begin(), Result.end());
  return Result;
}

std::string FailureOf(const std::string& File, const std::string& Bytes) {
  try {
    WriteOutputFile(File, Bytes);
  } catch (const EOrreryError& Error) {
    return Error.what();
  }
  return "";
}

TEST(OutputFile, ReplacesAFileWholeAndLeavesNothingElse) {
  TTempDir Dir;
  Dir.Write("out.txt", std::string("the old contents, longer than the new ones"));
  WriteOutputFile(Dir.File("out.txt"), std::string("new"));
  EXPECT_EQ(ReadTextFile(Dir.File("out.txt")), "new");
  WriteOutputFile(Dir.File("fresh.txt"), std::string("made"));
  EXPECT_EQ(ReadTextFile(Dir.File("fresh.txt")), "made");
  // A new file gets the mode any new file of the user's gets.
  const mode_t Mask = umask(0);
  umask(Mask);
  struct stat Info;
  ASSERT_EQ(stat(Dir.File("fresh.txt").c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0666 & ~Mask);
  EXPECT_EQ(Names(Dir.Path()), (std::vector<std::string>{"fresh.txt", "out.txt"}));
}

TEST(OutputFile, AFullDiskKeepsTheOldFileAndLeavesNoPart) {
  TTempDir Dir;
  Dir.Write("out.json", std::string("{\"old\": true}\n"));
  std::string Failure, NewFailure;
  {
    const TFileSizeLimit Full(8);
    Failure = FailureOf(Dir.File("out.json"), std::string(4096, 'x'));
    NewFailure = FailureOf(Dir.File("new.json"), std::string(4096, 'x'));
  }
  EXPECT_EQ(Failure, "Cannot write \"" + Dir.File("out.json") + "\": File too large");
  EXPECT_EQ(ReadTextFile(Dir.File("out.json")), "{\"old\": true}\n");
  // No empty or partial file under a name that was free, and no temporary file.
  EXPECT_NE(NewFailure, "");
  EXPECT_EQ(Names(Dir.Path()), std::vector<std::string>{"out.json"});
}

TEST(OutputFile, WritesThroughWhatIsNoRegularFileAndNeverRemovesIt) {
  EXPECT_EQ(FailureOf("/dev/null", "anything"), "");
  struct stat Info;
  ASSERT_EQ(stat("/dev/null", &Info), 0);
  EXPECT_TRUE(S_ISCHR(Info.st_mode));
  // A device that is always full, made here (as root) so that nothing of the machine's is at
  // stake: the system's reason, and the device still stands.
  TTempDir Dir;
  if (mknod(Dir.File("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here (not root, or a nodev folder)";
  EXPECT_EQ(FailureOf(Dir.File("full"), std::string(100, 'x')),
            "Cannot write \"" + Dir.File("full") + "\": No space left on device");
  ASSERT_EQ(lstat(Dir.File("full").c_str(), &Info), 0);
  EXPECT_TRUE(S_ISCHR(Info.st_mode));
  EXPECT_EQ(Names(Dir.Path()), std::vector<std::string>{"full"});
}

TEST(OutputFile, ProblemsAreFoundBeforeWriting) {
  TTempDir Dir;
  Dir.Write("file", std::string("x"));
  fs::create_directory(Dir.File("folder"));
  EXPECT_EQ(OutputFileProblem(Dir.File("new.png")), "");
  EXPECT_EQ(OutputFileProblem(Dir.File("file")), "");
  EXPECT_EQ(OutputFileProblem("/dev/null"), "");
  EXPECT_EQ(OutputFileProblem(Dir.File("no/such/x.png")),
            "Cannot write \"" + Dir.File("no/such/x.png") + "\": the folder \"" + Dir.File("no/such") +
                "\" does not exist");
  EXPECT_EQ(OutputFileProblem(Dir.File("file/x.png")),
            "Cannot write \"" + Dir.File("file/x.png") + "\": \"" + Dir.File("file") + "\" is not a folder");
  EXPECT_EQ(OutputFileProblem(Dir.File("folder")), "Cannot write \"" + Dir.File("folder") + "\": it is a folder");
  EXPECT_NE(FailureOf(Dir.File("folder"), "x"), "");
  EXPECT_TRUE(fs::is_directory(Dir.File("folder")));
  // A name without a folder is in the working directory.
  {
    TScopedWorkingDir Here(Dir.Path());
    EXPECT_EQ(OutputFileProblem("plain.png"), "");
  }
  if (geteuid() != 0) {
    // Root writes wherever it likes; anyone else is stopped by the modes.
    fs::create_directory(Dir.File("locked"));
    fs::permissions(Dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(OutputFileProblem(Dir.File("locked/x.png")).find("cannot be written: Permission denied"),
              std::string::npos);
    fs::permissions(Dir.File("file"), fs::perms::owner_read);
    EXPECT_EQ(OutputFileProblem(Dir.File("file")), "Cannot write \"" + Dir.File("file") + "\": Permission denied");
    EXPECT_NE(FailureOf(Dir.File("file"), "new"), "");
    EXPECT_EQ(ReadTextFile(Dir.File("file")), "x");
    fs::permissions(Dir.File("locked"), fs::perms::owner_all);
  }
}

}  // namespace
