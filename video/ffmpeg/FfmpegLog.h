// FFmpeg's and x264's own messages on standard error. Only their errors show unless a
// recording asks for all of them (--verbose): x264's banner, its settings and its closing
// statistics would otherwise bury the program's own lines.
#pragma once

// Chooses for the rest of the process: every message at FFmpeg's "info" level and above, or
// errors only.
void ShowFfmpegMessages(bool All);
// Applies the choice made (errors only when none was), for a part of the module that opens
// FFmpeg's libraries on its own.
void KeepFfmpegMessagesAsChosen();
