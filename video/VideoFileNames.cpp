#include <cctype>

#include "video/VideoFileNames.h"

namespace {

std::string LowerExtension(const std::string& FileName) {
  const size_t Slash = FileName.find_last_of('/');
  const size_t Dot = FileName.find_last_of('.');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Extension = FileName.substr(Dot);
  for (char& C : Extension) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Extension;
}

}  // namespace

const char* VideoMuxerFor(const std::string& FileName) {
  const std::string Extension = LowerExtension(FileName);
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
