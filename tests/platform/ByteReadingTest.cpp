// The one way bytes are read: the bounded little-endian cursor (values, reads that stop at
// the end and say so) and the whole-file read (what it gives for each kind of path).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteCursor.h"
#include "platform/FileBytes.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ByteCursor, ReadsLittleEndianValuesInOrder) {
  const std::vector<uint8_t> Bytes = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00,
                                      0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
  TByteCursor Cursor(Bytes.data(), Bytes.size());
  uint16_t A = 0;
  uint32_t B = 0;
  float C = 0;
  int32_t D = 0;
  std::string E;
  ASSERT_TRUE(Cursor.U16(A) && Cursor.U32(B) && Cursor.F32(C) && Cursor.I32(D) && Cursor.Text(3, E));
  EXPECT_EQ(A, 0x1234);
  EXPECT_EQ(B, 0x12345678u);
  EXPECT_EQ(C, 1.0f);
  EXPECT_EQ(D, -2);
  EXPECT_EQ(E, "abc");
  EXPECT_TRUE(Cursor.AtEnd());
  EXPECT_EQ(Cursor.U32At(2), 0x12345678u);
  EXPECT_EQ(Cursor.F32At(6), 1.0f);
}

// Each read that the data cannot satisfy fails and leaves the position where it was.
struct TShortRead {
  const char* Name;
  bool (*Read)(TByteCursor&);
};

const TShortRead ShortReads[] = {
    {"U8", [](TByteCursor& C) { uint8_t V; return C.U8(V); }},
    {"U16", [](TByteCursor& C) { uint16_t V; return C.U16(V); }},
    {"U32", [](TByteCursor& C) { uint32_t V; return C.U32(V); }},
    {"I32", [](TByteCursor& C) { int32_t V; return C.I32(V); }},
    {"F32", [](TByteCursor& C) { float V; return C.F32(V); }},
    {"Text", [](TByteCursor& C) { std::string V; return C.Text(C.Remaining() + 1, V); }},
    {"Take", [](TByteCursor& C) { return C.Take(C.Remaining() + 1) != nullptr; }},
    {"Skip", [](TByteCursor& C) { return C.Skip(C.Remaining() + 1); }},
    {"Seek", [](TByteCursor& C) { return C.Seek(C.Size() + 1); }},
};

TEST(ByteCursor, ReadPastTheEndFailsWithoutMoving) {
  const uint8_t Bytes[3] = {1, 2, 3};
  for (const TShortRead& Case : ShortReads) {
    TByteCursor Cursor(Bytes, sizeof Bytes);
    ASSERT_TRUE(Cursor.Skip(3));
    EXPECT_FALSE(Case.Read(Cursor)) << Case.Name;
    EXPECT_EQ(Cursor.Position(), 3u) << Case.Name;
  }
  TByteCursor Cursor(Bytes, sizeof Bytes);
  uint32_t Value = 7;
  EXPECT_FALSE(Cursor.U32(Value));
  EXPECT_EQ(Value, 7u);
  EXPECT_EQ(Cursor.Position(), 0u);
}

// The end itself is a position like any other: a cursor may stand there, with nothing left
// to read, and be moved back from it.
TEST(ByteCursor, SeekingToExactlyTheEndSucceeds) {
  const uint8_t Bytes[4] = {1, 2, 3, 4};
  TByteCursor Cursor(Bytes, sizeof Bytes);
  ASSERT_TRUE(Cursor.Seek(4));
  EXPECT_EQ(Cursor.Position(), 4u);
  EXPECT_TRUE(Cursor.AtEnd());
  EXPECT_EQ(Cursor.Remaining(), 0u);
  uint8_t Value = 0;
  EXPECT_FALSE(Cursor.U8(Value));
  ASSERT_TRUE(Cursor.Seek(3));
  ASSERT_TRUE(Cursor.U8(Value));
  EXPECT_EQ(Value, 4);
  TByteCursor Empty(nullptr, 0);
  EXPECT_TRUE(Empty.Seek(0));
  EXPECT_FALSE(Empty.Seek(1));
}

TEST(ByteCursor, PartialReadsStopAtTheEndAndSayHowFar) {
  const uint8_t Bytes[5] = {1, 2, 3, 4, 5};
  TByteCursor Cursor(Bytes, sizeof Bytes);
  EXPECT_EQ(Cursor.SkipUpTo(2), 2u);
  uint8_t Target[8] = {};
  EXPECT_EQ(Cursor.CopyUpTo(Target, sizeof Target), 3u);
  EXPECT_EQ(Target[0], 3);
  EXPECT_EQ(Target[2], 5);
  EXPECT_EQ(Target[3], 0);
  EXPECT_TRUE(Cursor.AtEnd());
  EXPECT_EQ(Cursor.SkipUpTo(4), 0u);
  EXPECT_EQ(Cursor.CopyUpTo(Target, 1), 0u);
  // A field read where it stands gives 0 when it lies past the end, even in part.
  EXPECT_EQ(Cursor.U16At(4), 0u);
  EXPECT_EQ(Cursor.U32At(2), 0u);
  EXPECT_EQ(Cursor.U16At(3), 0x0504u);
}

// Only regular files are read, up to the cap: anything else is refused unread, a FIFO
// without waiting for a writer.
TEST(WholeFile, ReadsEachKindOfPathAsDocumented) {
  TTempDir Dir;
  Dir.Write("data.bin", std::vector<uint8_t>{0, 1, 2, 0xFF});
  Dir.Write("empty.bin", std::vector<uint8_t>{});
  MakeFifo(Dir.File("fifo"));
  MakeSparseFile(Dir.File("sparse.bin"), (uint64_t(1) << 20) + 1);
  struct TCase {
    std::string Path;
    uint64_t MaxBytes;
    TReadStatus Status;
    int ErrorNumber;
    std::string Fault;
    std::vector<uint8_t> Bytes;
  };
  const TCase Cases[] = {
      {Dir.File("data.bin"), 4, TReadStatus::Done, 0, "", {0, 1, 2, 0xFF}},
      {Dir.File("data.bin"), 3, TReadStatus::TooLarge, 0, "it is larger than 3 bytes", {}},
      {Dir.File("empty.bin"), 0, TReadStatus::Done, 0, "", {}},
      {Dir.File("missing.bin"), 4, TReadStatus::CannotOpen, ENOENT, "No such file or directory", {}},
      {Dir.Path(), 4, TReadStatus::CannotOpen, EISDIR, "it is a directory", {}},
      {"/dev/null", 4, TReadStatus::NotRegular, 0, "it is not a regular file", {}},
      {Dir.File("fifo"), 4, TReadStatus::NotRegular, 0, "it is not a regular file", {}},
      {Dir.File("sparse.bin"), uint64_t(1) << 20, TReadStatus::TooLarge, 0, "it is larger than 1048576 bytes", {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    std::vector<uint8_t> Bytes = {9, 9};  // replaced, never appended to
    TFileRead Read;
    EXPECT_TRUE(ReturnsWithoutAWriter(Dir.File("fifo"), [&] { Read = ReadWholeFile(Case.Path, Bytes, Case.MaxBytes); }))
        << "the read waited for a writer";
    EXPECT_EQ(Read.Status, Case.Status);
    EXPECT_EQ(Read.ErrorNumber, Case.ErrorNumber);
    EXPECT_EQ(FileReadFault(Read), Case.Fault);
    EXPECT_FALSE(Read.Shorter);
    EXPECT_EQ(Bytes, Case.Bytes);
  }
}

// A file whose size the file system does not know (the kernel's reports give 0) is read to
// its end all the same, and held to the cap as it goes.
TEST(WholeFile, ReadsPastAReportedSizeOfZero) {
  std::vector<uint8_t> Bytes;
  const TFileRead Read = ReadWholeFile("/proc/self/stat", Bytes, 1 << 20);
  ASSERT_EQ(Read.Status, TReadStatus::Done);
  EXPECT_FALSE(Read.Shorter);
  ASSERT_GT(Bytes.size(), 20u);
  EXPECT_NE(std::string(Bytes.begin(), Bytes.end()).find(')'), std::string::npos);
  EXPECT_EQ(ReadWholeFile("/proc/self/stat", Bytes, 20).Status, TReadStatus::TooLarge);
  EXPECT_TRUE(Bytes.empty());
}

}  // namespace
