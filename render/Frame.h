// The frame as library functions: one whole frame and its final view. The window class
// calls them, and so do the tests, the frame benchmark and anything that renders frames
// without a window (a video recorder): all of them draw the same frame.
#pragma once

#include <functional>

// The stages of one frame, in their order; the buffer swap ends the frame.
enum class TFrameStage { BloomPass, CubeMapPass, FinalView, BufferSwap };
constexpr int FrameStageCount = 4;

// What a caller hooks into a frame; either may be empty.
struct TFrameHooks {
  // Told as the bloom pass, the cube-map pass and the final view end.
  std::function<void(TFrameStage)> StageEnded;
  // Runs once the finished picture is flushed, before program 0 is made current again: the
  // place to read the back buffer and to present it (the buffer swap).
  std::function<void()> Present;
};

// One whole frame, drawn for a drawing area of Width x Height: the camera's tour step, the
// bloom pass (which fixes EyePos), FrameCount + 1, the cube-map pass from the world point
// (120, 0, -40), the final view, 2D texturing off and a flush; then Hooks.Present, then
// program 0. Needs the scene started (StartScene) on a current context; draws into the back
// buffer of whatever drawable is current and swaps nothing itself.
void RenderFrame(int Width, int Height, const TFrameHooks& Hooks = {});

// The final view over a Width x Height drawing area with this frame's EyePos:
// BeginFinalView, the composite pass and the reflective teapot.
void DrawFinalView(int Width, int Height);
// The final view's set-up: the viewport over the whole area, white current colour, colour
// and depth cleared to black, the camera's view loaded.
void BeginFinalView(int Width, int Height);
