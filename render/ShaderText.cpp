#include "render/ShaderText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileBytes.h"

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
  std::vector<uint8_t> Bytes;
  const TFileRead Read = ReadWholeFile(FileName, Bytes);
  if (Read.Status == TReadStatus::CannotOpen) {
    if (Read.ErrorNumber == EISDIR) throw EOrreryError("Cannot open file \"" + FileName + "\": it is a directory");
    throw EOrreryError("Cannot open file \"" + FileName + "\": " +
                       (Read.ErrorNumber ? std::strerror(Read.ErrorNumber) : "unknown error"));
  }
  if (Read.Status == TReadStatus::CannotRead) throw EOrreryError("Cannot read file \"" + FileName + "\"");
  return JoinTextLines(std::string(Bytes.begin(), Bytes.end()));
}
