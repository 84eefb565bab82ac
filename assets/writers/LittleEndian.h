// Little-endian numbers into byte buffers, the way 3DS, BMP and TGA files store them: the one
// writer of the asset writers and of the tests' hand-made headers (the readers have theirs,
// platform/ByteCursor.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Value's low 16 bits, or all 32, written over the bytes at At (which must lie inside Bytes).
void PutLittle16(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value);
void PutLittle32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value);

// The same appended at the end.
void AppendLittle16(std::vector<uint8_t>& Bytes, uint32_t Value);
void AppendLittle32(std::vector<uint8_t>& Bytes, uint32_t Value);
