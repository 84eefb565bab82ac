// The desktop backend's frame: one whole frame as the front end described it
// (scene/FrameView.h), drawn with the design's GL sequence. The window class calls it, and so
// do the tests, the frame benchmark and anything that renders frames without a window (a
// video recorder): all of them draw the same frame.
#pragma once

#include <functional>

#include "scene/FrameView.h"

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

// One whole frame: the frame's projection, the bloom pass, the cube-map pass, the final view,
// 2D texturing off and a flush; then Hooks.Present, then program 0. Needs the scene started
// (StartScene) on a current context; draws into the back buffer of whatever drawable is
// current and swaps nothing itself.
void RenderFrame(const TFrameView& Frame, const TFrameHooks& Hooks = {});

// The frame loop's step: the front end steps SceneMotion by one frame and describes it
// (NextFrame, with the models' bounds and the projection start-up set), and RenderFrame draws
// it for a Width x Height drawing area. Returns the frame drawn.
TFrameView RenderNextFrame(int Width, int Height, const TFrameHooks& Hooks = {});

// The final view: BeginFinalView, the composite pass and the reflective teapot.
void DrawFinalView(const TFrameView& Frame);
// The final view's set-up: the viewport over the whole area, white current colour, colour
// and depth cleared to black, the camera's view loaded.
void BeginFinalView(const TFrameView& Frame);
