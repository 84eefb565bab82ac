// The configure step on a machine that has some of the test packages and not others: `make`
// and `make run` must build the program and its assets whatever is missing, so the configure
// step leaves out what it cannot build and says so.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
