// Which of the scene's files failed: learnt from the loaders' own reports (a message shown
// during a load, an error leaving it, a false result), named by the load under way.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/LoadFailures.h"
#include "tests/support/TestSupport.h"

namespace {

class LoadFailuresTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearLoadFailures(); }
  void TearDown() override { ClearLoadFailures(); }
  TRecordingMessageBox Box;  // the messages go here, not to the screen
};

using TNames = std::vector<std::string>;

TEST_F(LoadFailuresTest, AMessageMarksTheInnermostFileBeingLoaded) {
  {
    const TLoadingFile Model("teapot.3ds");
    {
      const TLoadingFile Texture("wood.bmp");
      ShowMessageBox("Error opening wood.bmp", "BMP Unit");
    }
    { const TLoadingFile Texture("metal.jpg"); }  // loads without a word
  }
  EXPECT_EQ(LoadFailures(), TNames{"wood.bmp"});
  // Outside any load a message names no file (start-up's own box, for one).
  ShowMessageBox("something else", "orrery");
  EXPECT_EQ(LoadFailures(), TNames{"wood.bmp"});
}

TEST_F(LoadFailuresTest, AnErrorMarksTheFileItLeftOnlyOnce) {
  try {
    const TLoadingFile Model("earth.3ds");
    const TLoadingFile Texture("earth.jpg");
    throw std::runtime_error("Couldn't decode JPG");
  } catch (const std::exception&) {
  }
  // The model's load ended with the error too, but the error was the picture's.
  EXPECT_EQ(LoadFailures(), TNames{"earth.jpg"});
  try {
    const TLoadingFile Room("wallpaper.bmp");
    throw std::runtime_error("Cannot read the bitmap");
  } catch (const std::exception&) {
  }
  EXPECT_EQ(LoadFailures(), (TNames{"earth.jpg", "wallpaper.bmp"}));
}

TEST_F(LoadFailuresTest, AFileThatShowedItsMessageIsNotBlamedAgainForTheErrorAfter) {
  try {
    const TLoadingFile Model("sun.3ds");
    {
      const TLoadingFile Texture("sun.bmp");
      ShowMessageBox("Unsupported bitmap sun.bmp", "BMP Unit");
    }
    const TLoadingFile Texture("sun.tga");
    throw std::runtime_error("Cannot read the header of TGA file");
  } catch (const std::exception&) {
  }
  EXPECT_EQ(LoadFailures(), (TNames{"sun.bmp", "sun.tga"}));
}

TEST_F(LoadFailuresTest, EachFileIsNamedOnceInTheOrderItFirstFailed) {
  NoteLoadFailure("b.frag");
  NoteLoadFailure("a.vert");
  NoteLoadFailure("b.frag");
  {
    const TLoadingFile Model("a.vert");
    NoteLoadFailure();
  }
  EXPECT_EQ(LoadFailures(), (TNames{"b.frag", "a.vert"}));
}

}  // namespace
