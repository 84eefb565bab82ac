#include "models/Chunk.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "models/Unit3DS.h"

namespace {
constexpr int HeaderSize = 6;

uint32_t LittleEndian32(const uint8_t* Bytes) {
  return uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 |
         uint32_t(Bytes[3]) << 24;
}
}  // namespace

bool TChunkStream::Open(const std::string& FileName) {
  Close();
  std::FILE* File = std::fopen(FileName.c_str(), "rb");
  if (!File) return false;
  // One read of the size the file system reports, then blocks until the end in case the
  // size was not known (a pipe) or has grown; a folder fails at its first read.
  std::vector<uint8_t> Bytes;
  std::error_code Error;
  const auto Expected = std::filesystem::file_size(FileName, Error);
  if (!Error) {
    Bytes.resize(static_cast<size_t>(Expected));
    Bytes.resize(std::fread(Bytes.data(), 1, Bytes.size(), File));
  }
  uint8_t Block[4096];
  while (size_t N = std::fread(Block, 1, sizeof Block, File)) Bytes.insert(Bytes.end(), Block, Block + N);
  const bool Failed = std::ferror(File) != 0;
  std::fclose(File);
  if (Failed) return false;
  Assign(std::move(Bytes));
  return true;
}

void TChunkStream::Assign(std::vector<uint8_t> Bytes) {
  Data_ = std::move(Bytes);
  Position_ = 0;
  Broken = false;
  Open_ = true;
}

void TChunkStream::Close() {
  Data_ = std::vector<uint8_t>();
  Position_ = 0;
  Broken = false;
  Open_ = false;
}

int64_t TChunkStream::Read(void* Buffer, int64_t Count, int64_t Limit) {
  const int64_t Wanted = std::max<int64_t>(0, std::min(Count, Limit - Position_));
  const int64_t N = std::min(Wanted, Size() - Position_);
  if (N < Wanted) Broken = true;  // the file ends inside the chunk
  if (N > 0) std::memcpy(Buffer, Data_.data() + Position_, static_cast<size_t>(N));
  Position_ += N;
  return N;
}

void TChunkStream::Advance(int64_t Count) {
  if (Count > Size() - Position_) Broken = true;  // the file ends inside the chunk
  Position_ = std::min(Size(), Position_ + std::max<int64_t>(0, Count));
}

TChunk::TChunk(T3DModel& Model, const TChunk* Parent)
    : Model(&Model),
      FileHandle(&Model.FileHandle),
      Limit_(Parent ? Parent->End() : std::numeric_limits<int64_t>::max()),
      Depth_(Parent ? Parent->Depth_ + 1 : 0) {}

int TChunk::ReadHeader() {
  Start_ = FileHandle->Position();
  ID = 0;
  Length = 0;
  BytesRead = 0;
  // A header that would not fit in the parent means the parent's length is wrong.
  if (Limit_ - Start_ < HeaderSize || Depth_ > MaxChunkDepth) {
    FileHandle->Broken = true;
    return 0;
  }
  uint8_t Header[HeaderSize];
  BytesRead = static_cast<int>(FileHandle->Read(Header, HeaderSize, Limit_));
  if (BytesRead < HeaderSize) {  // the file ends inside the header
    FileHandle->Broken = true;
    return BytesRead;
  }
  ID = static_cast<uint16_t>(Header[0] | Header[1] << 8);
  Length = static_cast<int32_t>(LittleEndian32(Header + 2));
  if (Length < HeaderSize || End() > Limit_) FileHandle->Broken = true;
  return BytesRead;
}

bool TChunk::HasMore() const { return BytesRead < Length && !FileHandle->Broken; }

int TChunk::ReadData(void* Buffer, int Count) {
  const int N = static_cast<int>(FileHandle->Read(Buffer, Count, End()));
  BytesRead += N;
  return N;
}

int TChunk::ReadRest(void* Buffer, int Capacity) {
  const int N = ReadData(Buffer, std::min(std::max(Remaining(), 0), Capacity));
  Skip();
  return N;
}

void TChunk::ReadString(std::string& Text) {
  Text.clear();
  for (;;) {
    uint8_t Byte;
    if (ReadData(&Byte, 1) != 1 || Byte == 0) return;
    if (static_cast<int>(Text.size()) == MaxChunkTextLength) {
      Skip();
      return;
    }
    Text.push_back(static_cast<char>(Byte));
  }
}

void TChunk::ReadWholeText(std::string& Text) {
  // Sized by what the data still holds, not by the length the header claims.
  const int64_t Rest = std::min<int64_t>(std::max(Remaining(), 0),
                                         FileHandle->Size() - FileHandle->Position());
  Text.assign(static_cast<size_t>(std::max<int64_t>(Rest, 0)), '\0');
  Text.resize(static_cast<size_t>(ReadData(Text.data(), static_cast<int>(Text.size()))));
  if (!Text.empty()) Text.pop_back();
  Skip();  // nothing, unless the data ended before the chunk did
}

void TChunk::Skip() {
  const int Rest = std::max(Remaining(), 0);
  FileHandle->Advance(Rest);
  BytesRead += Rest;
}

bool TChunk::ReadWrappedValue(void* Buffer, int Capacity, uint16_t& ValueId) {
  ValueId = 0;
  if (Remaining() <= 0) return false;
  TChunk Value(*Model, this);
  Value.ReadHeader();
  if (FileHandle->Broken) return false;
  Value.ReadRest(Buffer, Capacity);
  AddBytesRead(Value.BytesRead);
  ValueId = Value.ID;
  return true;
}
