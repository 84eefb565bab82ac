// The 3DS chunk reader.
//
// A 3DS file is a tree of chunks: a 2-byte id, a 4-byte length that counts the 6 header
// bytes, then the chunk's own data and/or its children. The reader walks the file's bytes in
// memory (`TChunkStream`); a `TChunk` is the cursor over one chunk of them and does every read
// and skip, keeping `BytesRead` so that each level of the loader can credit what a child
// consumed to its parent. What the ids mean is the model's business (models/ModelChunks.cpp):
// this reader knows bytes and bounds only.
//
// Nothing here trusts the file: a child's header must lie inside its parent, a length below
// 6 or reaching past the parent breaks the structure, and no read passes the end of the
// current chunk or of the data. Once the structure is found broken, `HasMore` is false at
// every level, so each loop ends and loading stops with what it has read so far. Chunks
// nested deeper than MaxChunkDepth break the structure too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteCursor.h"

// The longest text a zero-terminated 3DS string may hold before its zero.
constexpr int MaxChunkTextLength = 257;
// How deep chunks may nest (real files stay below ten levels). The loader descends by
// recursion, so a file of chunks nested inside each other would otherwise exhaust the stack.
constexpr int MaxChunkDepth = 64;

// The bytes of one model file and the position of the next read. The bytes are the
// caller's and must outlive the stream.
class TChunkStream {
 public:
  TChunkStream(const uint8_t* Data, size_t Size) : Cursor_(Data, Size) {}

  // Copies up to Count bytes, stopping at offset Limit and at the end of the data; returns
  // the number copied. Stopping at the end of the data before Limit breaks the structure.
  int64_t Read(void* Buffer, int64_t Count, int64_t Limit);
  // Moves forward by Count bytes, no further than the end of the data (which, when reached
  // first, breaks the structure).
  void Advance(int64_t Count);
  int64_t Position() const { return static_cast<int64_t>(Cursor_.Position()); }
  int64_t Size() const { return static_cast<int64_t>(Cursor_.Size()); }

  // Set when the data ends inside a chunk, or a header is shorter than itself, outside its
  // parent or nested too deep.
  bool Broken = false;

 private:
  TByteCursor Cursor_;
};

class TChunk {
 public:
  // A chunk of Stream's data. Parent, when given, is the chunk it must lie inside; the root
  // chunk has none.
  explicit TChunk(TChunkStream& Stream, const TChunk* Parent = nullptr);
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;

  // Reads the id and the length at the current position. BytesRead becomes the number of
  // header bytes delivered (6 normally), replacing the old count; returns it.
  int ReadHeader();
  int Remaining() const { return Length - BytesRead; }
  bool HasMore() const;
  // Reads up to Count bytes, never past this chunk's end; returns the number delivered.
  int ReadData(void* Buffer, int Count);
  // Reads the rest of the chunk, or the first Capacity bytes of it when it is longer and
  // skips the others; returns the number delivered.
  int ReadRest(void* Buffer, int Capacity);
  // A zero-terminated text. A text longer than MaxChunkTextLength keeps that many
  // characters, and the rest of the chunk is skipped.
  void ReadString(std::string& Text);
  // A text that fills the rest of the chunk, shortened by its last byte (the zero).
  void ReadWholeText(std::string& Text);
  // Passes over the rest of the chunk, children included, in one move.
  void Skip();
  void AddBytesRead(int N) { BytesRead += N; }
  // A value stored as the payload of this chunk's first child: reads up to Capacity bytes of
  // that child into Buffer (skipping the rest of it), credits the child to this chunk and
  // gives the child's id. A chunk with no child reads nothing and returns false.
  bool ReadWrappedValue(void* Buffer, int Capacity, uint16_t& ValueId);
  // The sibling loop every level of the loader runs over its children: one child chunk
  // serves the whole run, Handle reads or skips each child, and what the child consumed is
  // credited to this chunk. The loop ends at this chunk's end or where the structure breaks.
  template <typename THandler>
  void ReadChildren(THandler&& Handle) {
    TChunk Child(*FileHandle, this);
    while (HasMore()) {
      Child.ReadHeader();
      if (FileHandle->Broken) break;
      Handle(Child);
      AddBytesRead(Child.BytesRead);
    }
  }

  uint16_t ID = 0;
  int32_t Length = 0;
  int32_t BytesRead = 0;
  TChunkStream* FileHandle;

 private:
  int64_t End() const { return Start_ + Length; }

  int64_t Start_ = 0;  // file offset of the header
  int64_t Limit_;      // file offset where the parent ends
  int Depth_;          // 0 for the root chunk
};
