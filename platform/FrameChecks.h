// The debug check after each frame, switched on with ORRERY_GL_CHECKS=1 (the soak run uses it):
// every GL error the frame left is named on standard error with the frame's number.
#pragma once

// Drains GL's error flags after frame FrameNumber (1 for the first frame); returns how many
// errors there were.
int CheckFrameEnd(int FrameNumber);
