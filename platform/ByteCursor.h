// The one way the readers look at file bytes: a cursor over bytes in memory that knows where
// the data ends and never moves past it. Every whole read either succeeds or fails and leaves
// the cursor where it was, so a reader checks each read's result and never touches a byte it
// lacks. Numbers are little-endian, as 3DS, BMP and TGA store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class TByteCursor {
 public:
  TByteCursor(const uint8_t* Data, size_t Size) : Data_(Data), Size_(Size) {}

  size_t Size() const { return Size_; }
  size_t Position() const { return Position_; }
  size_t Remaining() const { return Size_ - Position_; }
  bool AtEnd() const { return Position_ == Size_; }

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

  // Moves forward by Count bytes or to the end, whichever comes first; returns how far.
  size_t SkipUpTo(size_t Count) {
    const size_t N = Count < Remaining() ? Count : Remaining();
    Position_ += N;
    return N;
  }

  // The next Count bytes, moving past them; nullptr (and no move) when fewer remain.
  const uint8_t* Take(size_t Count) {
    if (Count > Remaining()) return nullptr;
    const uint8_t* Bytes = Data_ + Position_;
    Position_ += Count;
    return Bytes;
  }

  // Copies up to Count bytes, fewer when the data ends first; returns the number copied.
  size_t CopyUpTo(void* Target, size_t Count) {
    const size_t N = Count < Remaining() ? Count : Remaining();
    if (N > 0) std::memcpy(Target, Data_ + Position_, N);
    Position_ += N;
    return N;
  }

  bool U8(uint8_t& Value) {
    const uint8_t* B = Take(1);
    if (!B) return false;
    Value = B[0];
    return true;
  }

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

  // An IEEE single, stored as its 32 bits.
  bool F32(float& Value) {
    uint32_t Bits = 0;
    if (!U32(Bits)) return false;
    std::memcpy(&Value, &Bits, sizeof Value);
    return true;
  }

  // Count bytes taken as characters, byte for byte.
  bool Text(size_t Count, std::string& Value) {
    const uint8_t* B = Take(Count);
    if (!B) return false;
    Value.assign(reinterpret_cast<const char*>(B), Count);
    return true;
  }

  // The fields of a header held in a buffer of known size, read where they stand; 0 for a
  // field that lies past the end.
  uint16_t U16At(size_t Offset) const {
    TByteCursor At(*this);
    uint16_t Value = 0;
    return At.Seek(Offset) && At.U16(Value) ? Value : 0;
  }

  uint32_t U32At(size_t Offset) const {
    TByteCursor At(*this);
    uint32_t Value = 0;
    return At.Seek(Offset) && At.U32(Value) ? Value : 0;
  }

  float F32At(size_t Offset) const {
    TByteCursor At(*this);
    float Value = 0;
    return At.Seek(Offset) && At.F32(Value) ? Value : 0;
  }

 private:
  const uint8_t* Data_;
  size_t Size_;
  size_t Position_ = 0;
};
