// The exchange of red and blue in packed triples.
#include "image/Textures.h"

#include "platform/RedBlueSwap.h"

void SwapRedBlue(void* Pixels, size_t Count) {
  uint8_t* Triples = static_cast<uint8_t*>(Pixels);
  CopySwappingRedBlue<3>(Triples, Triples, Count);
}
