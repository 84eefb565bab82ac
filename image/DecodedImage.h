// What an image reader delivers, ready for an upload: 8 bits a channel, 3 channels
// (red, green, blue) or 4 (red, green, blue, alpha), rows bottom-up (the first row in
// memory is the picture's bottom row) and packed back to back, Width * Channels bytes each,
// with no row padding. The upload reads them with an unpack alignment of 1.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The upload takes 16-bit sides; readers refuse anything larger rather than truncate it.
constexpr uint32_t MaxTextureSide = 65535;

// Leaves new elements uninitialised on resize: every reader writes each byte of its picture,
// and clearing a 16 MB buffer first costs as much as a tenth of a JPEG decode.
template <class T>
struct TUninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUninitialisedAllocator<U>;
  };
  TUninitialisedAllocator() = default;
  template <class U>
  TUninitialisedAllocator(const TUninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* Where, Args&&... Values) {
    ::new (static_cast<void*>(Where)) U(std::forward<Args>(Values)...);
  }
};

using TPixelBuffer = std::vector<uint8_t, TUninitialisedAllocator<uint8_t>>;

struct TDecodedImage {
  uint16_t Width = 0;
  uint16_t Height = 0;
  int Channels = 3;
  TPixelBuffer Pixels;
};
