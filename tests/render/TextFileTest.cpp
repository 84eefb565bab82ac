// The shader sources' text loader: line ends, the extra line, the zero byte, missing files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/Errors.h"
#include "render/ShaderText.h"
#include "tests/support/TestSupport.h"

namespace {

struct TLineCase {
  const char* Name;
  std::string File;
  std::string Text;
};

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

// A source that cannot be read raises an error whose text names it.
TEST(TextFile, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
  TTempDir Dir;
  ASSERT_EQ(mkdir(Dir.File("folder.vert").c_str(), 0755), 0);
  TScopedWorkingDir Cwd(Dir.Path());
  for (const char* Name : {"nowhere.vert", "folder.vert"}) {
    SCOPED_TRACE(Name);
    try {
      LoadTextFile(Name);
      ADD_FAILURE() << "no error";
    } catch (const EOrreryError& Error) {
      EXPECT_NE(std::string(Error.what()).find(std::string("\"") + Name + "\""), std::string::npos) << Error.what();
    }
  }
}

TEST(TextFile, LongFileKeepsEveryLine) {
  std::string File, Expected;
  for (int I = 0; I < 5000; ++I) {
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
