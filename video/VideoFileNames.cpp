/*
 * Derives a recording's muxer and temporary name from its file name, and recognises such temporary
 * names again. The extension test and the muxer choice share one lookup, so they cannot disagree.
 */
#include "video/VideoFileNames.h"

#include <cctype>

#include "platform/FileNameExtension.h"
#include "platform/NameBeside.h"

const char* VideoMuxerFor(const std::string& FileName) {
  const std::string Extension = LowerCaseExtension(FileName);
  if (Extension == ".mp4") return "mp4";
  if (Extension == ".mkv") return "matroska";
  return nullptr;
}

// This text is separate from the lookup in VideoMuxerFor and must change with it.
std::string VideoFileTypes() { return ".mp4, .mkv"; }

bool IsVideoFileName(const std::string& FileName) { return VideoMuxerFor(FileName) != nullptr; }

namespace {

constexpr const char* PartTail = ".part";
// Must equal the length of PartTail, since the tag's position is counted back from the end.
constexpr size_t PartTailLength = 5;

}  // namespace

std::string VideoPartName(const std::string& FileName, const std::string& Tag) {
  return NameBeside(FileName, "", "." + Tag + PartTail);
}

bool IsVideoPartName(const std::string& Path, const std::string& FileName) {
  // The name with a placeholder tag: the same length, the same text around the tag.
  const std::string Sample = VideoPartName(FileName, std::string(VideoPartTagLength, 'x'));
  if (Path.size() != Sample.size()) return false;
  // For "tour.mp4" the sample is "tour.mp4.xxxxxx.part", 20 characters, so the tag starts at 20 -
  // 5 - 6 = 9.
  const size_t TagAt = Sample.size() - PartTailLength - VideoPartTagLength;
  for (size_t I = 0; I < Path.size(); ++I) {
    const bool InTag = I >= TagAt && I < TagAt + VideoPartTagLength;
    if (InTag ? !std::isalnum(static_cast<unsigned char>(Path[I])) : Path[I] != Sample[I]) return false;
  }
  return true;
}
