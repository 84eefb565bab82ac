// The look at the video module's file before it is loaded: the real module passes, and every
// copy of it that lost its end, or is no library at all, is refused with a reason instead of
// reaching the dynamic loader (which dies of SIGBUS on segments past the end of the file).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"
#include "video/ModuleImage.h"
#include "video/VideoModule.h"

namespace fs = std::filesystem;

namespace {

std::string BuiltModule() { return std::string(ORRERY_BINARY_DIR) + "/" + VideoModuleFile; }

TEST(ModuleImage, TheBuiltModulePasses) {
  ASSERT_TRUE(fs::exists(BuiltModule()));
  EXPECT_EQ(ModuleImageProblem(BuiltModule()), "");
}

struct TImageCase {
  const char* Name;
  long Bytes;         // the built module cut to this many bytes; -1: Text instead
  const char* Text;
  const char* Said;
};

void PrintTo(const TImageCase& C, std::ostream* Out) { *Out << C.Name; }

class ModuleImageRefuses : public ::testing::TestWithParam<TImageCase> {};

TEST_P(ModuleImageRefuses, WithAReason) {
  const TImageCase& C = GetParam();
  TTempDir Dir;
  const std::string File = Dir.File(VideoModuleFile);
  if (C.Bytes >= 0) {
    fs::copy_file(BuiltModule(), File);
    ASSERT_LT(uintmax_t(C.Bytes), fs::file_size(File));
    fs::resize_file(File, uintmax_t(C.Bytes));
  } else {
    Dir.Write(VideoModuleFile, std::string(C.Text));
  }
  EXPECT_NE(ModuleImageProblem(File).find(C.Said), std::string::npos) << ModuleImageProblem(File);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleImageRefuses,
    ::testing::Values(TImageCase{"SegmentsCut", 20000, "", "is cut short: its segments need "},
                      TImageCase{"OnlyTheHeader", 64, "", "is cut short: its segment table ends at byte"},
                      TImageCase{"HalfAHeader", 40, "", "is cut short: 40 bytes hold no whole header"},
                      TImageCase{"Empty", 0, "", "is not a shared library"},
                      TImageCase{"Text", -1, "not a library at all, but long enough to hold a header of one\n",
                                 "is not a shared library"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ModuleImage, AFolderIsRefused) {
  TTempDir Dir;
  EXPECT_EQ(ModuleImageProblem(Dir.Path()), "is not a regular file");
}

}  // namespace
