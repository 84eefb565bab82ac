#include "render/UglContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"

std::string JoinTextLines(const std::string& Bytes) {
  const size_t End = std::min(Bytes.find('\0'), Bytes.size());
  std::string Text;
  Text.reserve(End + End / 16 + 8);
  size_t LineStart = 0;
  size_t I = 0;
  while (I < End) {
    const char C = Bytes[I];
    if (C == '\r' || C == '\n') {
      Text.append(Bytes, LineStart, I - LineStart);
      Text += "\r\n";
      ++I;
      if (C == '\r' && I < End && Bytes[I] == '\n') ++I;  // CR LF is one line end
      LineStart = I;
    } else {
      ++I;
    }
  }
  // A last line without a line end still counts; a trailing line end adds no empty line.
  if (LineStart < End) {
    Text.append(Bytes, LineStart, End - LineStart);
    Text += "\r\n";
  }
  // The extra line whose content is itself a line end.
  Text += "\r\n\r\n";
  return Text;
}

std::string LoadTextFile(const std::string& FileName) {
  std::error_code Ignored;
  if (std::filesystem::is_directory(FileName, Ignored))
    throw EOrreryError("Cannot open file \"" + FileName + "\": it is a directory");
  std::ifstream File(FileName, std::ios::binary);
  if (!File) {
    const int Error = errno;
    throw EOrreryError("Cannot open file \"" + FileName + "\": " +
                       (Error ? std::strerror(Error) : "unknown error"));
  }
  std::string Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
  if (File.bad()) throw EOrreryError("Cannot read file \"" + FileName + "\"");
  return JoinTextLines(Bytes);
}
