// The files the program writes for its command line: written whole or not at all under the
// asked name, anything but a regular file written through and never removed, and every
// folder problem found before the write, with the system's reason; a temporary name beside
// every name the file system allows, a pipe that nothing reads refused without a wait, and
// no link planted by another user in a shared folder followed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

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

// Names up to the longest the file system takes: the temporary name beside them (eight bytes
// more) is cut short to fit, so the picture is written, and nothing else is left. One byte
// more is refused before anything is written.
TEST(OutputFile, EveryNameTheFileSystemTakesCanBeWritten) {
  TTempDir Dir;
  const size_t Longest = size_t(pathconf(Dir.Path().c_str(), _PC_NAME_MAX));
  for (size_t Length : {Longest - 8, Longest - 4, Longest}) {
    const std::string Name = std::string(Length - 4, 'n') + ".png";
    const std::string File = Dir.File(Name);
    EXPECT_EQ(OutputFileProblem(File), "") << Length;
    EXPECT_EQ(FailureOf(File, "picture"), "") << Length;
    EXPECT_EQ(ReadTextFile(File), "picture") << Length;
    EXPECT_EQ(Names(Dir.Path()), std::vector<std::string>{Name}) << Length;
    fs::remove(File);
  }
  const std::string TooLong = Dir.File(std::string(Longest - 3, 'n') + ".png");
  EXPECT_EQ(OutputFileProblem(TooLong), "Cannot write \"" + TooLong + "\": File name too long");
}

// A pipe that nothing reads is refused at once, by the check and by the write; one that a
// reader holds open gets the bytes, and the check does not close it under the reader.
TEST(OutputFile, APipeThatNothingReadsIsRefusedWithoutAWait) {
  TTempDir Dir;
  const std::string Fifo = Dir.File("shot.png");
  MakeFifo(Fifo);
  std::string Problem, Failure;
  EXPECT_TRUE(ReturnsWithoutAReader(Fifo, [&] { Problem = OutputFileProblem(Fifo); }));
  EXPECT_EQ(Problem, "Cannot write \"" + Fifo + "\": it is a pipe that nothing reads");
  EXPECT_TRUE(ReturnsWithoutAReader(Fifo, [&] { Failure = FailureOf(Fifo, "x"); }));
  EXPECT_EQ(Failure, Problem);

  const int Reader = ::open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(Reader, 0);
  EXPECT_EQ(OutputFileProblem(Fifo), "");
  EXPECT_EQ(FailureOf(Fifo, "picture"), "");
  char Got[16] = {};
  EXPECT_EQ(::read(Reader, Got, sizeof Got), 7);
  EXPECT_EQ(std::string(Got), "picture");
  ::close(Reader);
  EXPECT_TRUE(fs::is_fifo(Fifo));
}

// The kernel's rule for links in shared folders, whatever the kernel is set to: in a sticky
// folder that everyone may write, a link is followed only when it belongs to the user or to
// the folder's owner. (Links owned by another user are made with lchown, so this runs as root.)
struct TLinkCase {
  const char* Name;
  bool Sticky;            // the folder is sticky and everyone may write it (as /tmp)
  bool LinkOfAnother;     // the link belongs to another user
  bool FolderOfLinkOwner; // the folder belongs to the link's owner
  bool Followed;
};

void PrintTo(const TLinkCase& C, std::ostream* Out) { *Out << C.Name; }

class OutputFileLinks : public ::testing::TestWithParam<TLinkCase> {};

TEST_P(OutputFileLinks, FollowedOnlyAsTheKernelsSharedFolderRuleAllows) {
  const TLinkCase& C = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user's is made by root alone";
  constexpr uid_t Another = 54321;
  TTempDir Dir;
  const std::string Shared = Dir.File("shared");
  fs::create_directory(Shared);
  ::chmod(Shared.c_str(), C.Sticky ? 01777 : 0755);
  if (C.FolderOfLinkOwner) {
    ASSERT_EQ(::chown(Shared.c_str(), Another, Another), 0);
  }
  // The link points at a file of the user's elsewhere: a device would be written through.
  const std::string Target = Dir.File("users-file");
  MakeFifo(Target);
  const int Reader = ::open(Target.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(Reader, 0);
  const std::string Link = Shared + "/shot.png";
  fs::create_symlink(Target, Link);
  if (C.LinkOfAnother) {
    ASSERT_EQ(::lchown(Link.c_str(), Another, Another), 0);
  }

  const std::string Problem = OutputFileProblem(Link), Failure = FailureOf(Link, "picture");
  char Got[16] = {};
  const ssize_t Read = ::read(Reader, Got, sizeof Got);
  ::close(Reader);
  if (C.Followed) {
    EXPECT_EQ(Problem, "");
    EXPECT_EQ(Failure, "");
    EXPECT_EQ(Read, 7);
  } else {
    const std::string Said = "Cannot write \"" + Link + "\": \"" + Link + "\" is a link in the shared folder \"" + Shared +
                             "\" that belongs to another user (uid 54321), and is not followed";
    EXPECT_EQ(Problem, Said);
    EXPECT_EQ(Failure, Said);
    EXPECT_LE(Read, 0) << "written through the link";
    EXPECT_TRUE(fs::is_symlink(Link));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileLinks,
    ::testing::Values(TLinkCase{"AnotherUsersLinkInASharedFolder", true, true, false, false},
                      TLinkCase{"OwnLinkInASharedFolder", true, false, false, true},
                      TLinkCase{"FolderOwnersLinkInASharedFolder", true, true, true, true},
                      TLinkCase{"AnotherUsersLinkInAPlainFolder", false, true, false, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A folder on the way is a link as well: the same rule holds for it.
TEST(OutputFile, AFolderLinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user's is made by root alone";
  TTempDir Dir;
  const std::string Shared = Dir.File("shared");
  fs::create_directory(Shared);
  ::chmod(Shared.c_str(), 01777);
  fs::create_directory(Dir.File("elsewhere"));
  fs::create_directory_symlink(Dir.File("elsewhere"), Shared + "/out");
  ASSERT_EQ(::lchown((Shared + "/out").c_str(), 54321, 54321), 0);
  EXPECT_NE(OutputFileProblem(Shared + "/out/shot.png").find("is a link in the shared folder"), std::string::npos);
  EXPECT_NE(FailureOf(Shared + "/out/shot.png", "x"), "");
  EXPECT_TRUE(fs::is_empty(Dir.File("elsewhere")));
}

}  // namespace
