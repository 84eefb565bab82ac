#include "render/gl1/ShaderText.h"

#include <algorithm>
#include <cstdint>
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
  const TFileRead Read = ReadWholeFile(FileName, Bytes, MaxShaderFileBytes);
  if (Read.Status == TReadStatus::CannotRead) throw EOrreryError("Cannot read file \"" + FileName + "\"");
  if (Read.Status != TReadStatus::Done)
    throw EOrreryError("Cannot open file \"" + FileName + "\": " + FileReadFault(Read));
  return JoinTextLines(std::string(Bytes.begin(), Bytes.end()));
}
