#include "video/VideoFileNames.h"

#include <cctype>

#include "platform/FileNameExtension.h"

const char* VideoMuxerFor(const std::string& FileName) {
  const std::string Extension = LowerCaseExtension(FileName);
  if (Extension == ".mp4") return "mp4";
  if (Extension == ".mkv") return "matroska";
  return nullptr;
}

std::string VideoFileTypes() { return ".mp4, .mkv"; }

bool IsVideoFileName(const std::string& FileName) { return VideoMuxerFor(FileName) != nullptr; }

std::string VideoPartName(const std::string& FileName, const std::string& Tag) {
  return FileName + "." + Tag + ".part";
}

bool IsVideoPartName(const std::string& Path, const std::string& FileName) {
  const std::string Head = FileName + ".", Tail = ".part";
  if (Path.size() != Head.size() + VideoPartTagLength + Tail.size()) return false;
  if (Path.compare(0, Head.size(), Head) != 0 || Path.compare(Path.size() - Tail.size(), Tail.size(), Tail) != 0)
    return false;
  for (size_t I = Head.size(); I < Head.size() + VideoPartTagLength; ++I)
    if (!std::isalnum(static_cast<unsigned char>(Path[I]))) return false;
  return true;
}
