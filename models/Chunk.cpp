/*
 * Walks nested chunks with one read position, held by the stream and shared by every chunk on it.
 * Each chunk keeps its own bounds and its own count of bytes consumed. A child moves the shared
 * position without changing its parent's count, so the child's bytes must be credited to the
 * parent afterwards. Broken is shared too, which lets a fault at any depth end the loops above it.
 */
#include "models/Chunk.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int HeaderSize = 6;
}  // namespace

int64_t TChunkStream::Read(void* Buffer, int64_t Count, int64_t Limit) {
  // Clamped at 0 because the position may already lie past Limit, and a negative count would
  // become huge as size_t.
  const int64_t Wanted = std::max<int64_t>(0, std::min(Count, Limit - Position()));
  const int64_t N = static_cast<int64_t>(Cursor_.CopyUpTo(Buffer, static_cast<size_t>(Wanted)));
  if (N < Wanted) Broken = true;  // the file ends inside the chunk
  return N;
}

void TChunkStream::Advance(int64_t Count) {
  if (Count > Size() - Position()) Broken = true;  // the file ends inside the chunk
  Cursor_.SkipUpTo(static_cast<size_t>(std::max<int64_t>(0, Count)));
}

// The parent's end is taken once, here, so the parent's header must have been read already.
TChunk::TChunk(TChunkStream& Stream, const TChunk* Parent)
    : FileHandle(&Stream),
      Limit_(Parent ? Parent->End() : std::numeric_limits<int64_t>::max()),
      Depth_(Parent ? Parent->Depth_ + 1 : 0) {}

// Resets the fields first, which lets one object serve a run of siblings.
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
  TByteCursor Fields(Header, HeaderSize);
  Fields.U16(ID);
  Fields.I32(Length);
  // With the parent ending at 140, a header at 100 claiming 50 bytes would end at 150 and breaks
  // the structure; a length of exactly 6 is an empty chunk.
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
    // Checked after the read, so 257 characters followed by their zero still end normally.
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

// Relies on BytesRead matching the shared position: an uncredited child would make this move too
// far.
void TChunk::Skip() {
  const int Rest = std::max(Remaining(), 0);
  FileHandle->Advance(Rest);
  BytesRead += Rest;
}

bool TChunk::ReadWrappedValue(void* Buffer, int Capacity, uint16_t& ValueId) {
  ValueId = 0;
  if (Remaining() <= 0) return false;
  TChunk Value(*FileHandle, this);
  Value.ReadHeader();
  if (FileHandle->Broken) return false;
  Value.ReadRest(Buffer, Capacity);
  AddBytesRead(Value.BytesRead);
  ValueId = Value.ID;
  return true;
}
