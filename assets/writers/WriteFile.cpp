/*
 * Replaces a file's contents with the given bytes.
 */
#include "assets/writers/WriteFile.h"

#include <fstream>
#include <stdexcept>

void WriteBytesToFile(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  // Closing flushes the buffer, so a late write error still reaches the check.
  File.close();
  if (!File) throw std::runtime_error("cannot write " + Path);
}
