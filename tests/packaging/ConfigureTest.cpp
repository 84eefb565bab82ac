// The configure step on a machine that has some of the test packages and not others: `make`
// and `make run` must build the program and its assets whatever is missing, so the configure
// step leaves out what it cannot build and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/ProgramHarness.h"

namespace {

// GoogleTest present, stb_image's header not: a header of that name that cannot be compiled,
// seen first by the configure checks only, stands for the missing package.
TEST(Configure, WithoutStbImageTheTestsAreLeftOutAndItSaysSo) {
  TTempDir Fake, Tree;
  std::filesystem::create_directory(Fake.File("stb"));
  Fake.Write("stb/stb_image.h", std::string("#error stb_image is not installed\n"));
  std::string Output;
  const int Status = RunShell("'" ORRERY_CMAKE_COMMAND "' -S '" ORRERY_SOURCE_DIR "' -B '" + Tree.Path() +
                                  "' -DCMAKE_REQUIRED_FLAGS=-I" + Fake.Path() + " 2>&1",
                              &Output);
  ASSERT_EQ(Status, 0) << Output;
  EXPECT_NE(Output.find("stb_image's header not found: the tests are left out"), std::string::npos) << Output;
  // No target the build would make includes a test.
  const std::string Targets = ReadTextFile(Tree.File("CMakeFiles/Makefile2"));
  ASSERT_NE(Targets.find("orrery_assetgen"), std::string::npos);
  EXPECT_EQ(Targets.find("test_textures"), std::string::npos);
  EXPECT_EQ(Targets.find("test_support"), std::string::npos);
}

// `make` and `make run` build the targets in `all`: the program, its module, the generator and
// the assets. The tests and the benchmarks are built by the targets that run them, so a user
// who only runs the program compiles none of their sources.
TEST(DefaultBuild, HoldsNeitherTestsNorBenchmarks) {
  const std::string Targets = ReadTextFile(std::string(ORRERY_BINARY_DIR) + "/CMakeFiles/Makefile2");
  ASSERT_FALSE(Targets.empty()) << "the build tree has no CMakeFiles/Makefile2";
  // "all: CMakeFiles/NAME.dir/all", one line for each target `all` builds.
  std::set<std::string> InAll;
  const std::regex Line(R"(\nall: CMakeFiles/([A-Za-z0-9_]+)\.dir/all)");
  for (auto It = std::sregex_iterator(Targets.begin(), Targets.end(), Line); It != std::sregex_iterator(); ++It)
    InAll.insert((*It)[1].str());
  for (const char* Needed : {"orrery", "orrery_video", "orrery_assetgen", "assets"})
    EXPECT_TRUE(InAll.count(Needed)) << Needed << " is not built by make";
  for (const std::string& Target : InAll) {
    EXPECT_NE(Target.rfind("test_", 0), 0u) << Target << " is built by make";
    EXPECT_NE(Target.rfind("bench_", 0), 0u) << Target << " is built by make";
    EXPECT_EQ(Target.find("support"), std::string::npos) << Target << " is built by make";
    EXPECT_EQ(Target.find("probe"), std::string::npos) << Target << " is built by make";
  }
}

}  // namespace
