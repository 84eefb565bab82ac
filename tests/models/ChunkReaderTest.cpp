// The chunk reader over bytes in memory: header and byte counts, skipping, texts, and the
// bounds that keep a broken file from taking the reader outside its data.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/writers/ThreeDSWriter.h"
#include "models/Chunk.h"
#include "models/ChunkIds.h"

namespace {

// A stream over Bytes, and a root chunk (no parent) over it.
struct TReader {
  explicit TReader(std::vector<uint8_t> Bytes) : Bytes(std::move(Bytes)) {}
  std::vector<uint8_t> Bytes;
  TChunkStream Stream{Bytes.data(), Bytes.size()};
  TChunk Root{Stream};
  int64_t Position() const { return Stream.Position(); }
  bool Broken() const { return Stream.Broken; }
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> Parts) {
  std::vector<uint8_t> All;
  for (const auto& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
  return All;
}

TEST(ChunkReader, HeaderGivesIdLengthAndByteCounts) {
  std::vector<uint8_t> Bytes = {0x10, 0x41, 0x2C, 0x00, 0x00, 0x00};
  Bytes.resize(44);
  TReader R(Bytes);
  EXPECT_EQ(R.Root.ReadHeader(), 6);
  EXPECT_EQ(R.Root.ID, 0x4110);
  EXPECT_EQ(R.Root.Length, 44);
  EXPECT_EQ(R.Root.BytesRead, 6);
  EXPECT_EQ(R.Root.Remaining(), 38);
  EXPECT_TRUE(R.Root.HasMore());
  EXPECT_FALSE(R.Broken());
}

TEST(ChunkReader, EmptyChunkHasNoPayloadAndSkipsNothing) {
  TReader R(Concat({T3DSChunk(0x1234).Bytes(), {1, 2, 3}}));
  R.Root.ReadHeader();
  EXPECT_FALSE(R.Root.HasMore());
  R.Root.Skip();
  EXPECT_EQ(R.Position(), 6);
  EXPECT_EQ(R.Root.BytesRead, 6);
}

TEST(ChunkReader, SkipPassesOverChildrenInOneMoveAndCreditsTheParent) {
  T3DSChunk Unknown(0x7777);
  Unknown.Add(T3DSChunk(ChunkId::NamedObject).Text("not read"));
  Unknown.Add(T3DSChunk(0x0001).SetLength(3));  // nonsense inside: never looked at
  T3DSChunk Parent(0x5555);
  Parent.Add(Unknown).Add(T3DSChunk(0x6666).U8(9));
  TReader R(Parent.Bytes());
  R.Root.ReadHeader();
  TChunk Child(R.Stream, &R.Root);
  Child.ReadHeader();
  EXPECT_EQ(Child.ID, 0x7777);
  Child.Skip();
  EXPECT_EQ(Child.BytesRead, Child.Length);
  R.Root.AddBytesRead(Child.BytesRead);
  EXPECT_EQ(R.Root.BytesRead, 6 + int(Unknown.Bytes().size()));
  // The same child object reads the next sibling: its header replaces the first one's.
  Child.ReadHeader();
  EXPECT_EQ(Child.ID, 0x6666);
  EXPECT_EQ(Child.Length, 7);
  EXPECT_EQ(Child.BytesRead, 6);
  uint8_t Value = 0;
  EXPECT_EQ(Child.ReadData(&Value, 1), 1);
  EXPECT_EQ(Value, 9);
  R.Root.AddBytesRead(Child.BytesRead);
  EXPECT_FALSE(R.Root.HasMore());
  EXPECT_FALSE(R.Broken());
}

TEST(ChunkReader, Texts) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> Payload;
    bool Whole;  // whole-payload text rather than zero-terminated
    std::string Expected;
    int Consumed;  // payload bytes counted
  };
  const std::string Long(300, 'x');
  const std::string Max(MaxChunkTextLength, 'y');
  auto Bytes = [](const std::string& S, bool Zero) {
    std::vector<uint8_t> B(S.begin(), S.end());
    if (Zero) B.push_back(0);
    return B;
  };
  const TCase Cases[] = {
      {"zero first byte", {0, 'a', 0}, false, "", 1},
      {"name and zero", Bytes("Box01", true), false, "Box01", 6},
      {"no zero before the chunk ends", Bytes("abc", false), false, "abc", 3},
      {"longest text", Bytes(Max, true), false, Max, MaxChunkTextLength + 1},
      // Longer than a text may be: the first 257 characters, and the chunk's rest skipped.
      {"over-long text", Concat({Bytes(Long, true), {1, 2}}), false, Long.substr(0, 257), 303},
      {"whole payload of one zero", {0}, true, "", 1},
      {"whole payload", Bytes("MAT", true), true, "MAT", 4},
      {"whole payload keeps an inner zero", {'a', 0, 'b', 0}, true, std::string("a\0b", 3), 4},
      {"whole payload drops its last byte", {'a', 'b'}, true, "a", 2},
      {"empty whole payload", {}, true, "", 0},
  };
  for (const TCase& Case : Cases) {
    TReader R(Concat({T3DSChunk(0xA000).Raw(Case.Payload).Bytes(), {0xEE, 0xEE}}));
    R.Root.ReadHeader();
    std::string Text = "old";
    if (Case.Whole)
      R.Root.ReadWholeText(Text);
    else
      R.Root.ReadString(Text);
    EXPECT_EQ(Text, Case.Expected) << Case.What;
    EXPECT_EQ(R.Root.BytesRead, 6 + Case.Consumed) << Case.What;
    EXPECT_EQ(R.Position(), 6 + Case.Consumed) << Case.What;
  }
}

TEST(ChunkReader, ReadsStopAtTheChunksEnd) {
  TReader R(Concat({T3DSChunk(0x4110).U16(2).Bytes(), {0xAB, 0xAB, 0xAB, 0xAB}}));
  R.Root.ReadHeader();
  uint8_t Buffer[8];
  std::memset(Buffer, 0x55, sizeof Buffer);
  EXPECT_EQ(R.Root.ReadData(Buffer, 8), 2);
  EXPECT_EQ(Buffer[2], 0x55);  // nothing of the bytes after the chunk
  EXPECT_EQ(R.Root.ReadData(Buffer, 8), 0);
  EXPECT_EQ(R.Root.BytesRead, 8);
}

TEST(ChunkReader, ReadRestTakesWhatFitsAndSkipsTheRest) {
  TReader R(Concat({T3DSChunk(0x0002).U32(4).U32(0xDEADBEEF).Bytes(), {0x99}}));
  R.Root.ReadHeader();
  uint8_t Buffer[4] = {};
  EXPECT_EQ(R.Root.ReadRest(Buffer, 4), 4);
  EXPECT_EQ(Buffer[0], 4);
  EXPECT_EQ(R.Root.BytesRead, R.Root.Length);
  EXPECT_EQ(R.Position(), 14);
}

TEST(ChunkReader, WrappedValueReadsTheFirstChildOnly) {
  T3DSChunk Colour(ChunkId::Diffuse);
  Colour.Add(Color24Chunk(255, 128, 0)).Add(Color24Chunk(1, 2, 3, ChunkId::LinColor24));
  TReader R(Colour.Bytes());
  R.Root.ReadHeader();
  uint8_t Buffer[4] = {};
  uint16_t Id = 0;
  ASSERT_TRUE(R.Root.ReadWrappedValue(Buffer, 4, Id));
  EXPECT_EQ(Id, ChunkId::Color24);
  EXPECT_EQ(Buffer[0], 255);
  EXPECT_EQ(Buffer[1], 128);
  EXPECT_EQ(Buffer[2], 0);
  EXPECT_EQ(Buffer[3], 0);  // the child held three bytes
  EXPECT_EQ(R.Root.BytesRead, 6 + 9);
  EXPECT_TRUE(R.Root.HasMore());  // the second colour is left to the enclosing loop

  TReader Empty(T3DSChunk(ChunkId::Diffuse).Bytes());
  Empty.Root.ReadHeader();
  EXPECT_FALSE(Empty.Root.ReadWrappedValue(Buffer, 4, Id));
  EXPECT_EQ(Empty.Root.BytesRead, 6);
  EXPECT_FALSE(Empty.Broken());
}

// Headers that break the structure: the reader flags it, every loop's HasMore turns false,
// and nothing is read outside the parent.
TEST(ChunkReader, BrokenHeadersStopTheLoops) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> ParentPayload;
    int ChildBytesRead;  // what ReadHeader reports for the child
  };
  const TCase Cases[] = {
      {"length 0", T3DSChunk(0x1111).SetLength(0).Bytes(), 6},
      {"length 5", T3DSChunk(0x1111).SetLength(5).Bytes(), 6},
      {"negative length", T3DSChunk(0x1111).SetLength(0x80000000u).Bytes(), 6},
      {"length past the parent", T3DSChunk(0x1111).U32(0).SetLength(11).Bytes(), 6},
      {"header cut by the parent's end", {0x11, 0x11, 0x06}, 0},
  };
  for (const TCase& Case : Cases) {
    T3DSChunk Parent(0x2222);
    Parent.Raw(Case.ParentPayload);
    // Bytes after the parent that a reader ignoring the parent's end would take.
    TReader R(Concat({Parent.Bytes(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}));
    R.Root.ReadHeader();
    ASSERT_TRUE(R.Root.HasMore()) << Case.What;
    TChunk Child(R.Stream, &R.Root);
    EXPECT_EQ(Child.ReadHeader(), Case.ChildBytesRead) << Case.What;
    EXPECT_TRUE(R.Broken()) << Case.What;
    EXPECT_FALSE(R.Root.HasMore()) << Case.What;
    EXPECT_FALSE(Child.HasMore()) << Case.What;
    EXPECT_LE(R.Position(), int64_t(Parent.Bytes().size())) << Case.What;
  }
}

TEST(ChunkReader, AFileThatEndsInsideAHeaderBreaksTheStructure) {
  TReader R({0x4D, 0x4D, 0x20});
  EXPECT_EQ(R.Root.ReadHeader(), 3);
  EXPECT_TRUE(R.Broken());
  EXPECT_FALSE(R.Root.HasMore());
}

TEST(ChunkReader, AChunkLongerThanTheFileIsReadAsFarAsTheFileGoes) {
  // A file cut inside a chunk: reads deliver what is there and break the structure, and a
  // skip stops at the end of the data.
  for (int Operation = 0; Operation < 3; ++Operation) {
    TReader R(Concat({T3DSChunk(0x4D4D).SetLength(1000).Bytes(), {1, 2, 3}}));
    R.Root.ReadHeader();
    EXPECT_FALSE(R.Broken());
    uint8_t Buffer[16] = {};
    std::string Text;
    switch (Operation) {
      case 0:
        EXPECT_EQ(R.Root.ReadData(Buffer, 16), 3);
        EXPECT_EQ(Buffer[2], 3);
        break;
      case 1:
        R.Root.ReadWholeText(Text);  // sized by the data, not by the 994 bytes claimed
        EXPECT_EQ(Text, std::string("\x01\x02"));
        break;
      case 2:
        R.Root.Skip();
        EXPECT_EQ(R.Root.BytesRead, 1000);
        break;
    }
    EXPECT_EQ(R.Position(), 9) << Operation;
    EXPECT_TRUE(R.Broken()) << Operation;
    EXPECT_FALSE(R.Root.HasMore()) << Operation;
  }
  // Reading up to the end of the data is fine when the chunk ends there too.
  TReader Exact(T3DSChunk(0x4D4D).U8(1).Bytes());
  Exact.Root.ReadHeader();
  Exact.Root.Skip();
  EXPECT_FALSE(Exact.Broken());
}

TEST(ChunkReader, NestingDeeperThanTheLimitBreaksTheStructure) {
  T3DSChunk Inner(0x0100);
  for (int Level = 0; Level < MaxChunkDepth + 3; ++Level) Inner = T3DSChunk(0x0100).Add(Inner);
  TReader R(Inner.Bytes());
  R.Root.ReadHeader();
  std::vector<std::unique_ptr<TChunk>> Levels;
  const TChunk* Parent = &R.Root;
  int Depth = 0;
  while (!R.Broken() && Depth < MaxChunkDepth + 3) {
    Levels.push_back(std::make_unique<TChunk>(R.Stream, Parent));
    Levels.back()->ReadHeader();
    Parent = Levels.back().get();
    ++Depth;
  }
  EXPECT_TRUE(R.Broken());
  EXPECT_EQ(Depth, MaxChunkDepth + 1);
}

}  // namespace
