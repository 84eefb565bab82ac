// The shader sources' text loader: line ends, the extra line, the zero byte, missing files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "render/gl1/ShaderText.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes source files into a temporary directory, makes that directory the working one, loads each
// file by its bare name and compares the whole result. A table of short inputs goes through one
// parameterised test. Two further tests cover paths that must raise an error and a long file with
// mixed line ends.
struct TLineCase {
  const char* Name;
  // Raw bytes, held as a std::string with an explicit length where needed, since a char pointer
  // would end at the first zero byte.
  std::string File;
  std::string Text;
};

// CR LF, LF and CR each end one line, every line comes out with CR LF, and two more pairs follow.
// "a" gives one pair for its line plus two; an empty file has no line, so just the two.
const TLineCase LineCases[] = {
    {"Empty", "", "\r\n\r\n"},
    {"OneLineNoEnd", "a", "a\r\n\r\n\r\n"},
    {"LfOnly", "a\nb\n", "a\r\nb\r\n\r\n\r\n"},
    {"CrOnly", "a\rb\r", "a\r\nb\r\n\r\n\r\n"},
    {"CrLf", "a\r\nb\r\n", "a\r\nb\r\n\r\n\r\n"},
    {"LfCrIsTwoEnds", "a\n\rb", "a\r\n\r\nb\r\n\r\n\r\n"},
    {"BlankLinesKept", "a\n\n\nb", "a\r\n\r\n\r\nb\r\n\r\n\r\n"},
    {"OnlyLineEnd", "\n", "\r\n\r\n\r\n"},
    {"ZeroByteCuts", std::string("a\nb\0c\nd\n", 8), "a\r\nb\r\n\r\n\r\n"},
    {"ZeroByteFirst", std::string("\0abc", 4), "\r\n\r\n"},
    {"ZeroAfterCr", std::string("a\r\0\nb", 5), "a\r\n\r\n\r\n"},
    {"MixedEnds", "x\r\ny\rz\nw", "x\r\ny\r\nz\r\nw\r\n\r\n\r\n"},
    {"SpacesKept", "  a \t\n", "  a \t\r\n\r\n\r\n"},
};

class LineRules : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineRules, FileBecomesCrLfLinesWithTwoExtraPairs) {
  const TLineCase& Case = GetParam();
  TTempDir Dir;
  Dir.Write("source.txt", Case.File);
  TScopedWorkingDir Cwd(Dir.Path());
  EXPECT_EQ(LoadTextFile("source.txt"), Case.Text);
}

INSTANTIATE_TEST_SUITE_P(TextFile, LineRules, ::testing::ValuesIn(LineCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A source that cannot be read raises an error whose text names it and says why: a FIFO is
// refused without waiting for a writer, a file larger than any shader unread.
TEST(TextFile, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
  TTempDir Dir;
  ASSERT_EQ(mkdir(Dir.File("folder.vert").c_str(), 0755), 0);
  MakeFifo(Dir.File("pipe.frag"));
  // One byte over the limit, the smallest size that must be refused.
  MakeSparseFile(Dir.File("huge.frag"), MaxShaderFileBytes + 1);
  TScopedWorkingDir Cwd(Dir.Path());
  struct TCase {
    const char* Name;
    std::string Reason;
  };
  const TCase Cases[] = {
      {"nowhere.vert", "No such file or directory"},
      {"folder.vert", "it is a directory"},
      {"pipe.frag", "it is not a regular file"},
      {"huge.frag", "it is larger than " + std::to_string(MaxShaderFileBytes) + " bytes"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Stays empty if nothing is thrown, so a load that wrongly succeeds fails the comparison
    // below.
    std::string Message;
    EXPECT_TRUE(ReturnsWithoutAWriter(Dir.File("pipe.frag"), [&] {
      try {
        LoadTextFile(Case.Name);
      } catch (const EOrreryError& Error) {
        Message = Error.what();
      }
    })) << "the reader waited for a writer";
    EXPECT_EQ(Message, std::string("Cannot open file \"") + Case.Name + "\": " + Case.Reason);
  }
}

TEST(TextFile, LongFileKeepsEveryLine) {
  std::string File, Expected;
  for (int I = 0; I < 5000; ++I) {
    // Ends cycle CR LF, LF, CR for I = 0, 1, 2. The text after a lone CR starts with "l", so it
    // never merges into a CR LF.
    File += "line " + std::to_string(I) + (I % 3 == 0 ? "\r\n" : I % 3 == 1 ? "\n" : "\r");
    Expected += "line " + std::to_string(I) + "\r\n";
  }
  Expected += "\r\n\r\n";
  TTempDir Dir;
  Dir.Write("long.txt", File);
  TScopedWorkingDir Cwd(Dir.Path());
  EXPECT_EQ(LoadTextFile("long.txt"), Expected);
}

}  // namespace
