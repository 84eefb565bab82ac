// The rendering context: library loading, refusal of null handles, the system's message when
// no context can be made, masked floating-point exceptions, the pixel format obtained.
#include <SDL.h>
#include <fenv.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Errors.h"
#include "platform/GLContext.h"
#include "platform/GLEntryPoints.h"
#include "platform/Video.h"
#include "tests/support/TestSupport.h"

namespace {

// Loading has to leave every floating-point trap off, whatever was on before. The test therefore
// switches two on first, and then checks the trap mask as well as entry points of the second
// library.
TEST(GLLibraries, LoadByNameAndMaskFloatingPointExceptions) {
  // Traps are off by default in a process, so without this line the check for 0 would pass even if
  // loading left the mask alone.
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  EXPECT_EQ(fegetexcept(), 0) << "floating-point exceptions are not masked";
  EXPECT_NE(GL.gluPerspective, nullptr);
  EXPECT_NE(GL.gluBuild2DMipmaps, nullptr);
}

TEST(GLLibraries, AMissingLibraryIsRefused) {
  // The first name is the one the test above loads, so the refusal has to come from the second:
  // one library out of two is not enough.
  EXPECT_FALSE(LoadGLLibraries("libGL.so.1", "libno-such-glu.so.1"));
}

TEST(GLContextHandles, NullHandlesAreRefusedWithTheirMessages) {
  struct TCase {
    HDC DC;
    HGLRC RC;
    const char* Message;
  };
  // The first row leaves both handles null and expects the DC message, which fixes the order of
  // the checks. The value 1 merely stands for "not null" and points at nothing, so a handle must
  // not be used before both have been checked.
  const TCase Cases[] = {
      {nullptr, nullptr, "DC must not be 0"},
      {nullptr, reinterpret_cast<HGLRC>(1), "DC must not be 0"},
      {reinterpret_cast<HDC>(1), nullptr, "RC must not be 0"},
  };
  for (const TCase& C : Cases) {
    try {
      ActivateGLContext(C.DC, C.RC);
      ADD_FAILURE() << "accepted";
    } catch (const EOrreryError& Error) {
      EXPECT_STREQ(Error.what(), C.Message);
    }
  }
}

class GLContextOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    // A skip in SetUp also keeps the test body from running, so the tests below can rely on video
    // and both libraries.
    if (!StartVideo(Error)) GTEST_SKIP() << "no screen: " << Error;
    ASSERT_TRUE(LoadGLLibraries("libGL.so.1", "libGLU.so.1"));
  }
};

TEST_F(GLContextOnWindow, AWindowWithoutGLGivesTheSystemsMessage) {
  // The window lacks SDL_WINDOW_OPENGL, which is what makes SDL refuse a context on it. An HDC
  // here is the SDL_Window pointer under another type.
  SDL_Window* Plain = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(Plain, nullptr) << SDL_GetError();
  try {
    CreateGLContext(reinterpret_cast<HDC>(Plain), TPixelFormat());
    ADD_FAILURE() << "a context was made on a window without GL";
  } catch (const EOrreryError& Error) {
    const std::string Text = Error.what();
    EXPECT_NE(Text.find("OpenGL"), std::string::npos) << Text;
    // The prefix alone already contains "OpenGL", so the length shows that a reason follows it.
    EXPECT_GT(Text.size(), std::string("Cannot create the OpenGL context: ").size()) << Text;
  }
  SDL_DestroyWindow(Plain);
}

TEST_F(GLContextOnWindow, ContextHasTheFixedPixelFormat) {
  // This comes before the window is created, because SDL chooses a window's visual from the GL
  // attributes set at that moment.
  ApplyPixelFormat(TPixelFormat());
  SDL_Window* Window = SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(Window, nullptr) << SDL_GetError();
  const HDC DC = reinterpret_cast<HDC>(Window);
  const HGLRC RC = CreateGLContext(DC, TPixelFormat());
  ActivateGLContext(DC, RC);
  int Value = -1;
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &Value);
  EXPECT_EQ(Value, 1);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &Value);
  // SDL treats a requested depth as a minimum, so a driver may give more than 24 bits.
  EXPECT_GE(Value, 24);
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &Value);
  EXPECT_EQ(Value, 8);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &Value);
  EXPECT_EQ(Value, 0);
  // A compatibility context of at least 2.0: the fixed-function pipeline is there.
  const std::string Version = reinterpret_cast<const char*>(GL.glGetString(GL_VERSION));
  EXPECT_GE(Version[0], '2') << Version;
  // A core profile answers glMatrixMode with an error, so a clean glGetError below shows that the
  // fixed-function calls work.
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadIdentity();
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GL.glMatrixMode(GL_MODELVIEW);
  // Taken down in reverse: the context is released from the thread, then deleted, and the window
  // it was made on goes last.
  DeactivateGLContext();
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  DeleteGLContext(RC);
  SDL_DestroyWindow(Window);
}

}  // namespace
