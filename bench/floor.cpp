// The floor under the frame time: a bare window of the same size and pixel format that only
// clears its colour and depth and swaps, frames back to back. What the program's frame costs
// above this is the scene's; what the floor costs is the display's and the rasteriser's
// share, which no change to the scene can remove. Run beside `orrery --benchmark` in the same
// session (and X server) to read the two together.
//
//   bench_floor [WIDTH HEIGHT [FRAMES]]   default 1920 1080, 300 frames, under an X server
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/GLContext.h"
#include "platform/GLEntryPoints.h"
#include "platform/SwapInterval.h"
#include "platform/Window.h"

namespace {

double ProcessCpuMs() {
  timespec Now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) * 1000.0 + Now.tv_nsec / 1.0e6;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + 1, argv + argc);
  if (!Args.empty() && (Args[0] == "--help" || Args[0] == "-h")) {
    std::printf("usage: bench_floor [WIDTH HEIGHT [FRAMES]]   (default 1920 1080 300)\n");
    return 0;
  }
  const int Width = Args.size() >= 2 ? std::atoi(Args[0].c_str()) : 1920;
  const int Height = Args.size() >= 2 ? std::atoi(Args[1].c_str()) : 1080;
  const int Frames = Args.size() >= 3 ? std::max(10, std::atoi(Args[2].c_str())) : 300;
  try {
    if (!LoadGLLibraries("libGL.so.1", "libGLU.so.1")) return 1;
    TPlatformWindow Window;
    Window.SetCaption("bench_floor");
    Window.SetBounds(0, 0, Width, Height);
    HDC DC = Window.GetDC();
    HGLRC RC = CreateGLContext(DC, TPixelFormat());
    ActivateGLContext(DC, RC);
    SetSwapInterval(0);
    Window.Show();
    const TRect Client = Window.ClientRect();
    std::vector<double> Times, CpuTimes;
    for (int Frame = 0; Frame < Frames; ++Frame) {
      const auto Start = std::chrono::steady_clock::now();
      const double CpuStart = ProcessCpuMs();
      GL.glViewport(0, 0, Client.Width, Client.Height);
      GL.glClearColor(0, 0, 0, 0);
      GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      GL.glFlush();
      SwapGLBuffers(DC);
      GL.glFinish();
      Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
      CpuTimes.push_back(ProcessCpuMs() - CpuStart);
    }
    std::printf("floor: %d frames at %d x %d, clear and swap: median %.3f ms, CPU %.3f ms (all threads)\n",
                Frames, Client.Width, Client.Height, Median(Times), Median(CpuTimes));
    DeactivateGLContext();
    DeleteGLContext(RC);
    Window.ReleaseDC(DC);
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "bench_floor: %s\n", Error.what());
    return 1;
  }
  return 0;
}
