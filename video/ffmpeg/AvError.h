// FFmpeg's text for one of its error codes, for the messages of the video writer and reader.
#pragma once

extern "C" {
#include <libavutil/error.h>
}

#include <string>

inline std::string AvError(int Code) {
  char Text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(Code, Text, sizeof Text);
  return Text;
}
