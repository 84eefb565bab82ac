// The one way the image readers look at file bytes: a cursor that knows where the data ends
// and never moves past it. Every read either succeeds whole or fails and leaves the cursor
// where it was, so a reader checks each read's result and never touches a byte it lacks.
#pragma once

#include <cstddef>
#include <cstdint>

class TByteCursor {
 public:
  TByteCursor(const uint8_t* Data, size_t Size) : Data_(Data), Size_(Size) {}

  size_t Size() const { return Size_; }
  size_t Position() const { return Position_; }
  size_t Remaining() const { return Size_ - Position_; }

  // Moves to Offset from the start; false (and no move) when Offset lies past the end.
  bool Seek(size_t Offset) {
    if (Offset > Size_) return false;
    Position_ = Offset;
    return true;
  }

  bool Skip(size_t Count) {
    if (Count > Remaining()) return false;
    Position_ += Count;
    return true;
  }

  // The next Count bytes, moving past them; nullptr (and no move) when fewer remain.
  const uint8_t* Take(size_t Count) {
    if (Count > Remaining()) return nullptr;
    const uint8_t* Bytes = Data_ + Position_;
    Position_ += Count;
    return Bytes;
  }

  bool U8(uint8_t& Value) {
    const uint8_t* B = Take(1);
    if (!B) return false;
    Value = B[0];
    return true;
  }

  // Little-endian, as BMP and TGA store their fields.
  bool U16(uint16_t& Value) {
    const uint8_t* B = Take(2);
    if (!B) return false;
    Value = static_cast<uint16_t>(B[0] | (B[1] << 8));
    return true;
  }

  bool U32(uint32_t& Value) {
    const uint8_t* B = Take(4);
    if (!B) return false;
    Value = uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
    return true;
  }

  bool I32(int32_t& Value) {
    uint32_t Raw = 0;
    if (!U32(Raw)) return false;
    Value = static_cast<int32_t>(Raw);
    return true;
  }

 private:
  const uint8_t* Data_;
  size_t Size_;
  size_t Position_ = 0;
};
