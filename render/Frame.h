// The frame as library functions: the GL state start-up sets, the final view and one whole
// frame. The window class calls them, and so do the tests, the frame benchmark and anything
// that renders frames without a window (a video recorder): all of them draw the same frame.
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

// The fixed GL state of start-up for a client area of Width x Height: white clear colour,
// clear depth 1, the depth test, the viewport over the client area, the projection, an
// identity modelview, colour material and lighting on. No light source is switched on here.
void SetFixedGLState(int Width, int Height);

// gluPerspective(60, Width / Height, 0.05, 2000) on an identity projection matrix, then an
// identity modelview; leaves the matrix mode GL_MODELVIEW. Start-up sets it once: the
// projection keeps that aspect for the whole run, only the viewport follows resizes.
void SetStartupProjection(int Width, int Height);

// Every GL step of start-up, in order: SetFixedGLState, then the three 256 x 256 render
// targets and the cube map (CreateRenderTargets). Needs a current context.
void SetStartupGLState(int Width, int Height);

// The final view over a Width x Height client area with this frame's EyePos: white current
// colour, colour and depth cleared to black, the camera's view, the composite pass and the
// reflective teapot.
void DrawFinalView(int Width, int Height);

// One whole frame after the camera's tour step, drawn for a client area of Width x Height:
// the bloom pass (which fixes EyePos), FrameCount + 1, the cube-map pass from the world point
// (120, 0, -40), the final view, 2D texturing off and a flush; then Hooks.Present, then
// program 0. Needs the start-up state and the scene's resources on a current context; draws
// into the back buffer of whatever drawable is current and swaps nothing itself.
void RenderFrame(int Width, int Height, const TFrameHooks& Hooks = {});
