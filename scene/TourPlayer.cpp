/*
 * Turns a pending jump, pending steps and the pause flag into one tick's frames. A jump outranks
 * pending steps and discards them; each tick ends with one shown frame.
 */
#include "scene/TourPlayer.h"

#include <algorithm>

#include "scene/Camera.h"

TTourTick TTourPlayer::Tick(TSceneMotion& Motion, const TSceneBounds& Bounds, int Width, int Height,
                            const TMatrix4& ViewProjection, const TMatrix4& CubeProjection) {
  TTourTick Tick;
  const auto Describe = [&](const TFrameMotion& Draws) {
    return DescribeFrame(Motion, Draws, Bounds, Width, Height, ViewProjection, CubeProjection);
  };
  if (JumpTo_ > 0) {
    const int32_t Target = JumpTo_;
    JumpTo_ = 0;
    Steps_ = 0;
    // Target 500 replays 498 frames and draws 499 unshown; targets 1 and 2 both start at frame 1.
    const int32_t First = std::max<int32_t>(Target - JumpLeadFrames, 1);
    TReplayedMotion Replay = MotionAtFrame(First - 1);
    Motion = Replay.Motion;
    Tick.FromStart = First == 1;
    for (int32_t Frame = First; Frame < Target; ++Frame) Tick.Unshown.push_back(Describe(StepFrame(Motion)));
    Draws_ = StepFrame(Motion);
    Tick.Stepped = true;
  } else if (!Paused_ || Steps_ > 0 || !HaveDraws_) {
    // Three pending steps run this loop twice, leaving the third for the shown frame.
    for (; Steps_ > 1; --Steps_) Tick.Unshown.push_back(Describe(StepFrame(Motion)));
    Steps_ = 0;
    Draws_ = StepFrame(Motion);
    Tick.Stepped = true;
  } else {
    // The frame on screen again, from wherever the input has moved the camera since.
    UpdateEye(Motion);
  }
  HaveDraws_ = true;
  Tick.Shown = Describe(Draws_);
  return Tick;
}
