/*
 * Stores numbers lowest byte first by shifting, so the result does not depend on the machine's own
 * byte order.
 */
#include "assets/writers/LittleEndian.h"

namespace {

void PutLittle(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value, int Count) {
  // 0x1234 with Count 2 becomes 0x34, 0x12; higher bits are dropped.
  for (int I = 0; I < Count; ++I) Bytes[At + size_t(I)] = static_cast<uint8_t>(Value >> (8 * I));
}

}  // namespace

void PutLittle16(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) { PutLittle(Bytes, At, Value, 2); }

void PutLittle32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) { PutLittle(Bytes, At, Value, 4); }

void AppendLittle16(std::vector<uint8_t>& Bytes, uint32_t Value) {
  // Grows first, because PutLittle16 only overwrites existing bytes.
  Bytes.resize(Bytes.size() + 2);
  PutLittle16(Bytes, Bytes.size() - 2, Value);
}

void AppendLittle32(std::vector<uint8_t>& Bytes, uint32_t Value) {
  Bytes.resize(Bytes.size() + 4);
  PutLittle32(Bytes, Bytes.size() - 4, Value);
}
