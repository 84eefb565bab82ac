/*
 * Measures elapsed time from the first frame's start and passes it to the bar after each frame.
 */
#include "app/PictureProgress.h"

void TPictureProgress::FrameStarting() {
  if (Started_) return;
  Start_ = std::chrono::steady_clock::now();
  Started_ = true;
}

void TPictureProgress::FrameEnded(int Frame) {
  Bar_.Update(Frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start_).count());
}
