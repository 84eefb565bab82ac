// Where a frame's time goes: the program's own start-up (StartScene) on a hidden drawable of
// the given size, its whole frame (RenderFrame: the camera's tour step and the three passes),
// and the pieces of a frame timed one by one through the passes' own library functions, each
// bounded by glFinish so that the GL work is counted where it is issued.
//
//   bench_frame [WIDTH HEIGHT [ROUNDS]]   run in the folder that holds the assets
//                                          (default 1920 1080, 40 rounds)
//
// Prints the median and the 95th percentile of each piece's wall-clock time, and the median
// of the CPU time the whole process spent on it. The camera tours and the planets advance
// with every frame and scene draw, as in the program, so the rounds see the motion a run
// sees from its start.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchUsage.h"
#include "platform/GLContext.h"
#include "platform/GLEntryPoints.h"
#include "platform/HiddenGLContext.h"
#include "platform/MessageBox.h"
#include "platform/MonotonicClock.h"
#include "render/gl1/BloomPass.h"
#include "render/gl1/CompositePass.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Frame.h"
#include "render/gl1/FullScreenQuad.h"
#include "render/gl1/GlowTiles.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Room.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneState.h"
#include "scene/FrameBuilder.h"

namespace {

int Width = 1920, Height = 1080, Rounds = 40;
constexpr int WarmUpRounds = 2;  // the first rounds compile shader variants

struct TResult {
  double Median, P95, CpuMedian;
};

TResult Summary(std::vector<double> Times, std::vector<double> CpuTimes) {
  std::sort(Times.begin(), Times.end());
  std::sort(CpuTimes.begin(), CpuTimes.end());
  return {Times[Times.size() / 2], Times[std::min(Times.size() - 1, Times.size() * 95 / 100)],
          CpuTimes[CpuTimes.size() / 2]};
}

TResult Measure(const std::function<void()>& Setup, const std::function<void()>& Work) {
  std::vector<double> Times, CpuTimes;
  for (int R = 0; R < Rounds + WarmUpRounds; ++R) {
    Setup();
    GL.glFinish();
    const TInstant Start = MonotonicNow();
    const double CpuStart = ProcessCpuMilliseconds();
    Work();
    GL.glFinish();
    if (R >= WarmUpRounds) {
      Times.push_back(MsSince(Start));
      CpuTimes.push_back(ProcessCpuMilliseconds() - CpuStart);
    }
  }
  return Summary(Times, CpuTimes);
}

void Report(const char* Name, const TResult& R) {
  std::printf("  %-46s median %8.3f ms   p95 %8.3f ms   cpu %8.3f ms\n", Name, R.Median, R.P95,
              R.CpuMedian);
  std::fflush(stdout);
}

// Whole frames, and the stages of the same frames as the frame's own hooks mark them.
void ReportWholeFrames() {
  constexpr int Stages = 3;  // the bloom pass, the cube-map pass, the final view
  std::vector<double> Times, CpuTimes;
  std::array<std::vector<double>, Stages> StageTimes, StageCpuTimes;
  TInstant Mark;
  double CpuMark = 0;
  TFrameHooks Hooks;
  Hooks.StageEnded = [&](TFrameStage Stage) {
    GL.glFinish();
    const size_t S = static_cast<size_t>(Stage);
    StageTimes[S].push_back(MsSince(Mark));
    StageCpuTimes[S].push_back(ProcessCpuMilliseconds() - CpuMark);
    Mark = MonotonicNow();
    CpuMark = ProcessCpuMilliseconds();
  };
  for (int R = 0; R < Rounds + WarmUpRounds; ++R) {
    GL.glFinish();
    const auto Start = Mark = MonotonicNow();
    const double CpuStart = CpuMark = ProcessCpuMilliseconds();
    RenderNextFrame(Width, Height, Hooks);
    GL.glFinish();
    Times.push_back(MsSince(Start));
    CpuTimes.push_back(ProcessCpuMilliseconds() - CpuStart);
  }
  const auto Measured = [](std::vector<double> All) {
    return std::vector<double>(All.begin() + WarmUpRounds, All.end());
  };
  Report("whole frame without the swap", Summary(Measured(Times), Measured(CpuTimes)));
  const char* Names[Stages] = {"bloom pass", "cube-map pass", "final view"};
  for (size_t S = 0; S < Stages; ++S)
    Report(Names[S], Summary(Measured(StageTimes[S]), Measured(StageCpuTimes[S])));
}

}  // namespace

int main(int argc, char** argv) {
  HandleBenchHelp(argc, argv,
                  "usage: bench_frame [WIDTH HEIGHT [ROUNDS]]\n"
                  "Times the program's start-up, its whole frame and the pieces of a frame one by\n"
                  "one on a hidden drawable of WIDTH x HEIGHT (default 1920 1080, 40 rounds); run\n"
                  "it in the folder that holds the scene's files (build/assets).\n");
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
    StartScene(Width, Height);
    const GLubyte* Renderer = GL.glGetString(GL_RENDERER);
    std::printf("bench_frame: %d x %d, %d rounds, %s\n", Width, Height, Rounds,
                Renderer ? reinterpret_cast<const char*>(Renderer) : "?");
    const auto Nothing = [] {};

    std::printf("frame, and its stages in the same frames\n");
    ReportWholeFrames();

    // The pieces below start from the state the last whole frame left (its glow and cube
    // map), and draw the next frame's description piece by piece.
    static TFrameView Frame;
    Frame = NextFrame(SceneMotion, SceneResources.Bounds, Width, Height, SceneResources.Projection);
    std::printf("bloom pass, piece by piece\n");
    const auto BeginSource = [] { BeginBloomSource(Frame); };
    Report("set-up: corner, view, light", Measure(Nothing, BeginSource));
    Report("glow source: mirror, second teapot, scene",
           Measure(BeginSource, [] { DrawBloomSource(Frame); }));
    Report("copies, both blurs, finding the glow",
           Measure([BeginSource] { BeginSource(); DrawBloomSource(Frame); },
                   [] { BlurBloomSource(Frame); }));
    Report("finding the glowing tiles alone", Measure(Nothing, [] { FindGlowTiles(); }));

    std::printf("final view, piece by piece (full drawable)\n");
    const auto BeginView = [] { BeginFinalView(Frame); };
    const TCompositeDraw& Composite = Frame.Final.Composite;
    Report("set-up: viewport, clear, view", Measure(Nothing, BeginView));
    Report("lit scene, TextureCombProgram", Measure(BeginView, [&] { DrawLitScene(Composite.Scene); }));
    Report("room alone, TextureCombProgram", Measure(BeginView, [&] {
             UseProgram(TProgramId::TextureComb);
             DrawRoom(Composite.Scene.RoomModelView);
           }));
    Report("room alone, fixed function", Measure(BeginView, [&] {
             UseProgram(0);
             DrawRoom(Composite.Scene.RoomModelView);
           }));
    const auto SceneDrawn = [BeginView, &Composite] {
      BeginView();
      DrawLitScene(Composite.Scene);
    };
    Report("glow overlay, as the frame adds it", Measure(SceneDrawn, [] { AddSceneGlow(); }));
    Report("glow overlay, one quad under the program",
           Measure(SceneDrawn, [] { AddGlow(DrawFullScreenQuad); }));
    Report("second teapot, TextureCombSphereProgram",
           Measure(SceneDrawn, [&] { DrawSecondTeapot(Composite.SecondTeapot); }));
    Report("reflective teapot, CubeProgram", Measure(SceneDrawn, [] { DrawReflectiveTeapot(Frame); }));

    std::printf("offscreen corners\n");
    Report("clear 256 x 256 corner (scissored)",
           Measure(Nothing, [] { ClearCorner(BloomTextureSize); }));
    Report("copy 256 x 256 into a texture", Measure(Nothing, [] {
             BindTexture2D(SceneResources.SceneTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256);
           }));
    Report("copy 64 x 64 into a cube face (mipmaps follow)", Measure(Nothing, [] {
             GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
             GL.glCopyTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 0, 0, 0, 0, 64, 64);
             GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
           }));
    UseProgram(0);
    ReleaseModels();
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "bench_frame: %s\n", Error.what());
    return 1;
  }
  return 0;
}
