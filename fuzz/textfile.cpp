// The shader text loader, file in, text out. Each input is written as a file into a private
// folder and read back with LoadTextFile. Whatever the bytes, the text holds no zero byte,
// every line ends with CR LF (no bare CR or LF is left), the text ends with the two extra
// CR LF pairs, and every byte before the first zero that is not a line end is kept in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "render/gl1/ShaderText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (PrivateWorkingDir(), true);
  (void)Ready;
  WriteInput("shader.frag", Data, Size);
  const std::string Text = LoadTextFile("shader.frag");

  FUZZ_CHECK(Text.size() >= 4 && Text.compare(Text.size() - 4, 4, "\r\n\r\n") == 0);
  FUZZ_CHECK(Text.find('\0') == std::string::npos);
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\r') FUZZ_CHECK(I + 1 < Text.size() && Text[I + 1] == '\n');
    if (Text[I] == '\n') FUZZ_CHECK(I > 0 && Text[I - 1] == '\r');
  }
  std::string Kept, Given;
  for (const char C : Text)
    if (C != '\r' && C != '\n') Kept += C;
  for (size_t I = 0; I < Size && Data[I] != 0; ++I)
    if (Data[I] != '\r' && Data[I] != '\n') Given += static_cast<char>(Data[I]);
  FUZZ_CHECK(Kept == Given);
  return 0;
}
