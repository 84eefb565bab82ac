// Writes a byte block to a file, for the image writers' Write*File functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Throws std::runtime_error naming Path when the file cannot be written whole.
void WriteBytesToFile(const std::string& Path, const std::vector<uint8_t>& Bytes);
