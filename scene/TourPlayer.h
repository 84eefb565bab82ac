// The tour's clock as the viewer's keys move it: running (one step a tick), paused (the frame
// on screen described again every tick, with the camera as the input leaves it), stepped or
// sent to another frame. A frame reached by going back, or by a jump, is worked out from the
// start (MotionAtFrame), never taken from a history.
//
// The mirror's glow reads the cube map the frame before captured, so a jump first draws the
// frames before its target (not presented): the target then shows exactly what a run from
// frame 1 shows there.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/FrameBuilder.h"

// The frames drawn, unshown, before a jump's target.
constexpr int32_t JumpLeadFrames = 1;

struct TTourTick {
  std::vector<TFrameView> Unshown;  // drawn in this order, never presented
  TFrameView Shown;                 // drawn and presented
  bool Stepped = false;             // Shown is a new frame (not the paused one again)
  // The frames start at frame 1: the cube map is to be as start-up left it, as the first
  // frame of a run finds it.
  bool FromStart = false;
};

class TTourPlayer {
 public:
  bool Paused() const { return Paused_; }
  void SetPaused(bool Paused) { Paused_ = Paused; }
  // The next tick shows Frame (1 for the first), worked out from the start.
  void JumpTo(int32_t Frame) { JumpTo_ = Frame > 0 ? Frame : 1; }
  // While paused: the next tick shows the next frame, stepped from the one on screen (each
  // call one frame more; the frames between are drawn unshown).
  void StepOnce() { ++Steps_; }
  // The frame the next tick shows, Displayed being the one on screen: where a further jump
  // or step counts from.
  int32_t Heading(int32_t Displayed) const { return JumpTo_ > 0 ? JumpTo_ : Displayed + Steps_; }

  // One tick: steps (or replays) Motion as the state above says and describes what to draw
  // for a Width x Height drawing area, the camera's views through ViewProjection, the cube
  // faces through CubeProjection.
  TTourTick Tick(TSceneMotion& Motion, const TSceneBounds& Bounds, int Width, int Height,
                 const TMatrix4& ViewProjection, const TMatrix4& CubeProjection);

 private:
  bool Paused_ = false;
  int32_t Steps_ = 0;  // steps asked for while paused
  int32_t JumpTo_ = 0;  // 0: no jump asked for
  bool HaveDraws_ = false;
  TFrameMotion Draws_;  // the draws of the frame on screen, for a paused tick
};
