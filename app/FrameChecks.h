// Debug checks after each frame, compiled in with ORRERY_GL_CHECKS (the soak build): every
// GL error the frame left is named on standard error, and, when the environment variable
// ORRERY_REPORT_RSS holds a number N, the resident memory is written every N frames, so a
// long run shows whether anything grows from frame to frame.
#pragma once

// Drains GL's error flags after frame FrameNumber (1 for the first frame); returns how many
// errors there were.
int CheckFrameEnd(int FrameNumber);
