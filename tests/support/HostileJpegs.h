// JPEG files that ask a reader for more than a texture can take, built from real files of the
// project's own JPEG writer by patching bytes: a frame header claiming a huge picture, and a
// progressive file with many scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A real 16 x 16 baseline JPEG whose frame header claims Width x Height, padded with comment
// segments after its start marker to PadTo bytes (when it is shorter).
std::vector<uint8_t> JpegClaimingSize(uint16_t Width, uint16_t Height, size_t PadTo = 0);

// A real progressive colour JPEG of Width x Height whose first scan is repeated (a legal
// stream, libjpeg only warns of the odd progression) until the file holds exactly Scans
// scans. Scans must be at least the writer's own count (CountJpegScans of the plain file).
std::vector<uint8_t> JpegWithScans(int Scans, int Width = 16, int Height = 16);

// The number of start-of-scan markers in Bytes.
int CountJpegScans(const std::vector<uint8_t>& Bytes);
