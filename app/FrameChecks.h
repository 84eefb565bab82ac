// The debug check after each frame, compiled in with ORRERY_GL_CHECKS (the soak build):
// every GL error the frame left is named on standard error with the frame's number.
#pragma once

// Drains GL's error flags after frame FrameNumber (1 for the first frame); returns how many
// errors there were.
int CheckFrameEnd(int FrameNumber);
