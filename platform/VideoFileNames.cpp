/*
 * Picks a recording's container from its file name's extension; IsVideoFileName accepts just what
 * VideoMuxerFor knows, while the list in VideoFileTypes is kept by hand.
 */
#include "platform/FileNameExtension.h"
#include "platform/VideoEncoder.h"

const char* VideoMuxerFor(const std::string& FileName) {
  const std::string Extension = LowerCaseExtension(FileName);
  if (Extension == ".mp4") return "mp4";
  if (Extension == ".mkv") return "matroska";
  return nullptr;
}

std::string VideoFileTypes() { return ".mp4, .mkv"; }

bool IsVideoFileName(const std::string& FileName) { return VideoMuxerFor(FileName) != nullptr; }

std::string VideoPartName(const std::string& FileName) { return FileName + ".part"; }
