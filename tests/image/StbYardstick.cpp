/*
 * Decodes a picture held in memory with stb_image into four-channel rows, top row first, or hands
 * back stb's reason for refusing it.
 */
#include "tests/image/StbYardstick.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

TYardstickImage DecodeWithStb(const std::vector<uint8_t>& Bytes) {
  TYardstickImage Image;
  int W = 0, H = 0, N = 0;
  stbi_set_flip_vertically_on_load(0);
  // The final 4 forces RGBA output, while N still receives the file's own channel count.
  stbi_uc* Data = stbi_load_from_memory(Bytes.data(), static_cast<int>(Bytes.size()), &W, &H, &N, 4);
  if (!Data) {
    Image.Failure = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    return Image;
  }
  Image.Loaded = true;
  Image.Width = W;
  Image.Height = H;
  Image.Channels = N;
  Image.Pixels.assign(Data, Data + size_t(W) * size_t(H) * 4);
  stbi_image_free(Data);
  return Image;
}
