/*
 * Keeps the last choice of log level in one atomic flag, so that it can be applied again.
 */
#include "video/ffmpeg/FfmpegLog.h"

#include <atomic>

extern "C" {
#include <libavutil/log.h>
}

namespace {
std::atomic<bool> ShowAll{false};
}  // namespace

void ShowFfmpegMessages(bool All) {
  ShowAll = All;
  av_log_set_level(All ? AV_LOG_INFO : AV_LOG_ERROR);
}

void KeepFfmpegMessagesAsChosen() { ShowFfmpegMessages(ShowAll); }
