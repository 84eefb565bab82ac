// Where a frame's time goes: the scene as start-up builds it, on a hidden drawable of the
// given size, and the pieces of a frame timed one by one, each bounded by glFinish so that
// the GL work is counted where it is issued.
//
//   bench_frame [WIDTH HEIGHT [ROUNDS]]   run in the folder that holds the assets
//                                          (default 1920 1080, 40 rounds)
//
// Prints the median and the 95th percentile of each piece's wall-clock time, and the median
// of the CPU time the whole process spent on it. The planets advance with every
// scene draw, as in the program, so the rounds see the same motion a run sees.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/GLContext.h"
#include "platform/GLEntryPoints.h"
#include "platform/HiddenGLContext.h"
#include "platform/MessageBox.h"
#include "platform/MonotonicClock.h"
#include "render/AnimationState.h"
#include "render/BloomPass.h"
#include "render/Camera.h"
#include "render/CompositePass.h"
#include "render/CubeMapPass.h"
#include "render/Frame.h"
#include "render/FullScreenQuad.h"
#include "render/GlowTiles.h"
#include "render/RenderTargets.h"
#include "render/Room.h"
#include "render/Scene.h"
#include "render/SceneLight.h"
#include "render/Shaders.h"
#include "render/TexelPassThrough.h"

namespace {

int Width = 1920, Height = 1080, Rounds = 40;

struct TResult {
  double Median, P95, CpuMedian;
};

TResult Measure(const std::function<void()>& Setup, const std::function<void()>& Work) {
  std::vector<double> Times, CpuTimes;
  for (int R = 0; R < Rounds + 2; ++R) {
    Setup();
    GL.glFinish();
    const TInstant Start = MonotonicNow();
    const double CpuStart = ProcessCpuMilliseconds();
    Work();
    GL.glFinish();
    const double Ms = MsSince(Start);
    if (R >= 2) {  // the first rounds compile shader variants
      Times.push_back(Ms);
      CpuTimes.push_back(ProcessCpuMilliseconds() - CpuStart);
    }
  }
  std::sort(Times.begin(), Times.end());
  std::sort(CpuTimes.begin(), CpuTimes.end());
  return {Times[Times.size() / 2], Times[std::min(Times.size() - 1, Times.size() * 95 / 100)],
          CpuTimes[CpuTimes.size() / 2]};
}

void Report(const char* Name, const TResult& R) {
  std::printf("  %-46s median %8.3f ms   p95 %8.3f ms   cpu %8.3f ms\n", Name, R.Median, R.P95,
              R.CpuMedian);
  std::fflush(stdout);
}

// The state every frame starts from: program 0, the modelview mode, the final view's
// viewport.
void FrameStartState() {
  GL.glUseProgram(0);
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glLoadIdentity();
  GL.glViewport(0, 0, Width, Height);
  GL.glDisable(GL_BLEND);
  GL.glEnable(GL_DEPTH_TEST);
}

void CameraView() {
  GL.glLoadIdentity();
  EyePos = UpdateEye();
  ApplyCameraView(EyePos);
}

// The glow's quads with the texels passed through, as the final view draws them, with the
// whole quad or over the glowing tiles only.
template <void (*Quads)()>
void PassedThrough() {
  GL.glEnable(GL_TEXTURE_2D);
  DrawTexelsPassedThrough(Quads);
  GL.glDisable(GL_TEXTURE_2D);
}

// The program's start-up on the hidden drawable: its GL state, then the scene's resources.
void StartUp() {
  SetStartupGLState(Width, Height);
  GL.glActiveTexture(GL_TEXTURE0);
  ResetCamera();
  ResetAnimationState();
  LoadModels();
  BuildRoom();
  LoadShaders();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3) {
    Width = std::atoi(argv[1]);
    Height = std::atoi(argv[2]);
  }
  if (argc >= 4) Rounds = std::max(1, std::atoi(argv[3]));
  std::unique_ptr<TMessageBox> Box = CreateStderrMessageBox();
  SetMessageBox(Box.get());
  try {
    if (!LoadGLLibraries("libGL.so.1", "libGLU.so.1")) return 1;
    THiddenGLContext Context(Width, Height);
    StartUp();
    const GLubyte* Renderer = GL.glGetString(GL_RENDERER);
    std::printf("bench_frame: %d x %d, %d rounds, %s\n", Width, Height, Rounds,
                Renderer ? reinterpret_cast<const char*>(Renderer) : "?");
    // One whole frame first, so that every shader variant exists.
    auto WholeFrame = [] { RenderFrame(Width, Height); };
    const auto Nothing = [] {};
    WholeFrame();

    std::printf("frame pieces\n");
    Report("whole frame without the swap", Measure(FrameStartState, WholeFrame));
    Report("bloom pass", Measure(FrameStartState, [] { EyePos = BloomPass(); }));
    Report("cube-map pass", Measure([] { FrameStartState(); EyePos = BloomPass(); },
                                    [] { CubeMapPass(-40, 0, 120); }));
    // The final view's own settings, for the pieces below that stand in it.
    auto FinalViewSetup = [] {
      FrameStartState();
      EyePos = BloomPass();
      GL.glViewport(0, 0, Width, Height);
      GL.glColor3f(1, 1, 1);
      GL.glClearColor(0, 0, 0, 0);
    };
    Report("final view", Measure([] { FrameStartState(); EyePos = BloomPass(); },
                                 [] { DrawFinalView(Width, Height); }));

    std::printf("bloom pass, piece by piece\n");
    auto BloomSourceSetup = [] {
      FrameStartState();
      GL.glClearColor(0, 0, 0, 0.5f);
      ClearCorner(BloomTextureSize);
      GL.glViewport(0, 0, BloomTextureSize, BloomTextureSize);
      CameraView();
      SetLight0();
      GL.glUseProgram(BloomProgram);
    };
    Report("both teapots, BloomProgram", Measure(BloomSourceSetup, [] {
             DrawTeapot1();
             DrawTeapot2();
           }));
    Report("scene, BloomProgram", Measure(BloomSourceSetup, [] { DrawScene(); }));
    Report("copy and both blurs", Measure(BloomSourceSetup, [] {
             GL.glBindTexture(GL_TEXTURE_2D, SceneTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256);
             GL.glUseProgram(HorizontBloomProgram);
             DrawFullScreenQuad();
             GL.glBindTexture(GL_TEXTURE_2D, BlurTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256);
             ClearCorner(BloomTextureSize);
             GL.glUseProgram(VerticalBloomProgram);
             DrawFullScreenQuad();
             GL.glBindTexture(GL_TEXTURE_2D, BloomTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256);
           }));

    std::printf("final view, piece by piece (full drawable)\n");
    Report("clear colour and depth", Measure(FinalViewSetup, [] {
             GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
           }));
    auto ClearedView = [FinalViewSetup] {
      FinalViewSetup();
      GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      CameraView();
      GL.glFinish();
    };
    Report("room, TextureCombProgram", Measure(ClearedView, [] {
             GL.glUseProgram(TextureCombProgram);
             DrawRoom();
           }));
    Report("room, fixed function", Measure(ClearedView, [] {
             GL.glUseProgram(0);
             DrawRoom();
           }));
    Report("table, sun, planets, TextureCombProgram", Measure(ClearedView, [] {
             GL.glUseProgram(TextureCombProgram);
             DrawTable();
             DrawSun();
             DrawSolarSystem(false);
           }));
    Report("whole scene, TextureCombProgram", Measure(ClearedView, [] {
             GL.glUseProgram(TextureCombProgram);
             DrawScene();
           }));
    auto SceneDrawn = [ClearedView] {
      ClearedView();
      GL.glUseProgram(TextureCombProgram);
      DrawScene();
      GL.glFinish();
    };
    Report("additive glow overlay",
           Measure(SceneDrawn, [] { AddGlow(DrawFullScreenQuad); }));
    Report("additive glow overlay, passed through",
           Measure(SceneDrawn, [] { AddGlow(PassedThrough<DrawFullScreenQuad>); }));
    Report("the same over the glowing tiles only",
           Measure(SceneDrawn, [] { AddGlow(PassedThrough<DrawGlowTiles>); }));
    Report("finding the glowing tiles", Measure(Nothing, [] { FindGlowTiles(); }));
    Report("room, passed through", Measure(ClearedView, [] {
             GL.glUseProgram(TextureCombProgram);
             DrawTexelsPassedThrough(DrawRoom);
           }));
    Report("second teapot, TextureCombSphereProgram", Measure(SceneDrawn, [] {
             GL.glUseProgram(TextureCombSphereProgram);
             DrawTeapot2();
           }));
    Report("reflective teapot, CubeProgram", Measure(SceneDrawn, [] { DrawReflectiveTeapot(); }));

    std::printf("offscreen corners\n");
    Report("clear 256 x 256 corner (scissored)", Measure(FinalViewSetup, [] {
             GL.glEnable(GL_SCISSOR_TEST);
             GL.glScissor(0, 0, 256, 256);
             GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
             GL.glDisable(GL_SCISSOR_TEST);
           }));
    Report("copy 256 x 256 into a texture", Measure(Nothing, [] {
             GL.glBindTexture(GL_TEXTURE_2D, SceneTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256);
           }));
    Report("copy 64 x 64 into a cube face (mipmaps follow)", Measure(Nothing, [] {
             GL.glBindTexture(GL_TEXTURE_CUBE_MAP, CubeMapTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 0, 0, 0, 0, 64, 64);
             GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
           }));
    Report("scene at 256 x 256, BloomProgram", Measure(FinalViewSetup, [] {
             GL.glViewport(0, 0, 256, 256);
             CameraView();
             GL.glUseProgram(BloomProgram);
             DrawScene();
           }));
    Report("one blur quad at 256 x 256", Measure(FinalViewSetup, [] {
             GL.glViewport(0, 0, 256, 256);
             GL.glBindTexture(GL_TEXTURE_2D, SceneTexture);
             GL.glUseProgram(HorizontBloomProgram);
             DrawFullScreenQuad();
           }));
    GL.glUseProgram(0);
    ReleaseModels();
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "bench_frame: %s\n", Error.what());
    return 1;
  }
  return 0;
}
