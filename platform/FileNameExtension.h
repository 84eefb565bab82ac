// The ending of an output file's name, by which the program chooses what to write there (a
// picture's format, a video's container). Inline: the video module uses it too.
#pragma once

#include <cctype>
#include <string>

// The extension of FileName's last part, lower-cased, with its dot (".png"); "" without one.
inline std::string LowerCaseExtension(const std::string& FileName) {
  const size_t Slash = FileName.find_last_of('/');
  const size_t Dot = FileName.find_last_of('.');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Extension = FileName.substr(Dot);
  for (char& C : Extension) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Extension;
}
