#include "tests/support/HostileJpegs.h"

#include <algorithm>
#include <stdexcept>

#include "assets/writers/JpegWriter.h"

namespace {

constexpr uint8_t StartOfImage = 0xD8, EndOfImage = 0xD9, StartOfScan = 0xDA, Comment = 0xFE;
constexpr uint8_t HuffmanTables = 0xC4;

bool IsFrameHeader(uint8_t Marker) {
  return Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
}

std::vector<uint8_t> Picture(int Width, int Height) {
  std::vector<uint8_t> Pixels(size_t(Width) * Height * 3);
  for (size_t I = 0; I < Pixels.size(); ++I) Pixels[I] = uint8_t(I * 7 + I / 97);
  return Pixels;
}

// Where the marker segment at At ends (its two marker bytes and its length field included);
// for a start of scan, where its entropy-coded data ends too.
size_t SegmentEnd(const std::vector<uint8_t>& Bytes, size_t At) {
  size_t End = At + 2 + ((size_t(Bytes.at(At + 2)) << 8) | Bytes.at(At + 3));
  if (Bytes[At + 1] != StartOfScan) return End;
  // Entropy-coded data runs to the next marker: 0xFF followed by neither a stuffed 0 nor a
  // restart marker.
  while (End + 1 < Bytes.size() &&
         !(Bytes[End] == 0xFF && Bytes[End + 1] != 0 && (Bytes[End + 1] < 0xD0 || Bytes[End + 1] > 0xD7)))
    ++End;
  return End;
}

}  // namespace

std::vector<uint8_t> JpegClaimingSize(uint16_t Width, uint16_t Height, size_t PadTo) {
  const std::vector<uint8_t> Plain = Picture(16, 16);
  std::vector<uint8_t> Bytes = EncodeJpeg(16, 16, 3, Plain.data());
  for (size_t At = 2; At + 9 < Bytes.size(); At = SegmentEnd(Bytes, At)) {
    if (Bytes[At] != 0xFF) throw std::runtime_error("not a marker where one was expected");
    if (IsFrameHeader(Bytes[At + 1])) {  // length, precision, then height and width, big-endian
      Bytes[At + 5] = uint8_t(Height >> 8);
      Bytes[At + 6] = uint8_t(Height);
      Bytes[At + 7] = uint8_t(Width >> 8);
      Bytes[At + 8] = uint8_t(Width);
      break;
    }
  }
  std::vector<uint8_t> Padding;
  while (Bytes.size() + Padding.size() + 4 <= PadTo) {
    const size_t Text = std::min<size_t>(65533, PadTo - Bytes.size() - Padding.size() - 4);
    Padding.insert(Padding.end(), {0xFF, Comment, uint8_t((Text + 2) >> 8), uint8_t(Text + 2)});
    Padding.insert(Padding.end(), Text, 'x');
  }
  Bytes.insert(Bytes.begin() + 2, Padding.begin(), Padding.end());
  return Bytes;
}

std::vector<uint8_t> JpegWithScans(int Scans, int Width, int Height) {
  const std::vector<uint8_t> Pixels = Picture(Width, Height);
  TJpegOptions Options;
  Options.Progressive = true;
  std::vector<uint8_t> Bytes = EncodeJpeg(Width, Height, 3, Pixels.data(), Options);
  const int Own = CountJpegScans(Bytes);
  if (Scans < Own) throw std::invalid_argument("fewer scans than the writer's own");
  // The first scan with the tables just before it: repeated before the end marker, it finds
  // the same tables (later scans define other ones only for their own use).
  size_t GroupStart = 0, GroupEnd = 0;
  for (size_t At = 2; At + 3 < Bytes.size() && Bytes[At + 1] != EndOfImage; At = SegmentEnd(Bytes, At)) {
    if (Bytes[At + 1] == HuffmanTables && GroupStart == 0) GroupStart = At;
    if (Bytes[At + 1] != HuffmanTables && Bytes[At + 1] != StartOfScan) GroupStart = 0;
    if (Bytes[At + 1] == StartOfScan) {
      if (GroupStart == 0) GroupStart = At;
      GroupEnd = SegmentEnd(Bytes, At);
      break;
    }
  }
  if (GroupEnd == 0 || Bytes[Bytes.size() - 2] != 0xFF || Bytes.back() != EndOfImage)
    throw std::runtime_error("no scan found");
  const std::vector<uint8_t> Group(Bytes.begin() + long(GroupStart), Bytes.begin() + long(GroupEnd));
  std::vector<uint8_t> Out(Bytes.begin(), Bytes.end() - 2);
  for (int I = Own; I < Scans; ++I) Out.insert(Out.end(), Group.begin(), Group.end());
  Out.insert(Out.end(), {0xFF, EndOfImage});
  return Out;
}

int CountJpegScans(const std::vector<uint8_t>& Bytes) {
  int Scans = 0;
  for (size_t At = 2; At + 3 < Bytes.size() && Bytes[At + 1] != EndOfImage; At = SegmentEnd(Bytes, At))
    if (Bytes[At + 1] == StartOfScan) ++Scans;
  return Scans;
}
