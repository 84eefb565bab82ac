// Files made to break the reader: every truncation of a small valid file, headers and
// payloads that lie, chunks nested without end, and random damage. None may crash, hang or
// leave the model in a state that drawing could read outside of.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "assets/writers/LittleEndian.h"
#include "tests/models/ModelFixtures.h"

namespace {

// A small file that holds a bit of everything the loader reads.
std::vector<uint8_t> SmallValidFile() {
  // The map names a picture that does not exist, so the texture branch is parsed without a texture
  // being loaded.
  T3DSChunk TexMap(ChunkId::TextureMap);
  TexMap.Add(IntPercentageChunk(100)).Add(TextChunk(ChunkId::MapName, "absent.bmp"));
  T3DSChunk Shiny = WrappedChunk(ChunkId::Shininess, IntPercentageChunk(40));
  T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}, {0, 2, 3}});
  // The group lists both faces by index, and the smoothing chunk holds one 32-bit value per face,
  // so a face added above needs an entry in each.
  Faces.Add(MaterialGroupChunk("Skin", {0, 1})).Add(T3DSChunk(ChunkId::SmoothGroup).U32(1).U32(1));
  return FileOf({MaterialOf("Skin", {200, 100, 50}, {Shiny, TexMap}),
                 ObjectOf("Quad", {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                                   TexVertsChunk({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Faces}),
                 TriangleObject("Tri", "Skin")});
}

// One Model serves all the loads of a test, so anything left over from an earlier file would show
// up in the checks on the next one.
class HostileFiles : public ::testing::Test {
 protected:
  // Loads Bytes; the model must come out drawable whatever the bytes were.
  bool LoadAndCheck(const std::vector<uint8_t>& Bytes) {
    // The result is returned, not asserted, because some inputs may rightly be refused; the checks
    // below apply after a failed load too.
    const bool Loaded = LoadBytes(Model, Bytes);
    ExpectDrawable(Model);
    // Nothing outside the file: no texture was loaded, so no material claims one.
    for (const auto& Object : Model.Objects) EXPECT_FALSE(Object->Material.HasTexture);
    return Loaded;
  }

  // Declared before InDir, which is built from its path; members are destroyed in reverse order,
  // so InDir also goes first.
  TTempDir Dir;
  TScopedWorkingDir InDir{Dir.Path()};  // where "absent.bmp" is looked for, and not found
  TRecordingMessageBox Messages;
  T3DModel Model;
};

TEST_F(HostileFiles, EveryTruncationOfASmallFile) {
  const std::vector<uint8_t> Full = SmallValidFile();
  // The whole file must load completely first, or the outcomes expected of its prefixes would
  // prove nothing.
  ASSERT_TRUE(LoadAndCheck(Full));
  ASSERT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  ASSERT_EQ(Model.ObjectCount(), 2);
  int PreviousObjects = 0;
  for (size_t Size = 0; Size < Full.size(); ++Size) {
    SCOPED_TRACE(Size);
    const bool Loaded = LoadAndCheck({Full.begin(), Full.begin() + long(Size)});
    // Six bytes are one chunk header: a 2-byte id and a 4-byte length. With 5 bytes the file is
    // not recognised; with 6 it counts as loaded although nothing follows the header.
    EXPECT_EQ(Loaded, Size >= 6);
    // The main chunk still claims the full length, so even a cut that falls neatly between two
    // chunks is reported as stopped early.
    EXPECT_EQ(Model.LoadOutcome(), Size >= 6 ? TLoadOutcome::StoppedEarly : TLoadOutcome::NotA3DSFile);
    // A longer prefix never loses an object a shorter one had.
    EXPECT_GE(Model.ObjectCount(), PreviousObjects);
    EXPECT_LE(Model.ObjectCount(), 2);
    PreviousObjects = Model.ObjectCount();
  }
}

TEST_F(HostileFiles, MalformedHeadersAndPayloads) {
  // Three vertices, so valid face indices are 0 to 2; the cases below with 3 and 65535 point past
  // them.
  const T3DSChunk Points = PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    TLoadOutcome Outcome;
    // The exact number of objects kept, including those read before the reader stopped.
    int Objects;
  };
  // A false length damages the structure and ends the load, keeping what came before: with B of
  // length 0, only A remains and C is never reached. A false count inside a chunk of correct
  // length does not: a face array claiming 65535 faces but holding two 16-bit numbers still lets
  // "Next" load, giving two objects. SetLength comes last in each chain, after the content whose
  // real size it overrides. The length 0xFFFFFFF0 is -16 when read as a signed 32-bit number.
  const TCase Cases[] = {
      {"main chunk length 0", T3DSChunk(ChunkId::Main).SetLength(0).Bytes(), TLoadOutcome::StoppedEarly, 0},
      {"main chunk length 5", std::move(T3DSChunk(ChunkId::Main).Add(TriangleObject("T")).SetLength(5)).Bytes(),
       TLoadOutcome::StoppedEarly, 0},
      {"main chunk longer than the file",
       std::move(T3DSChunk(ChunkId::Main).Add(std::move(T3DSChunk(ChunkId::EditorData).Add(TriangleObject("T")))).SetLength(0x7FFFFFFF)).Bytes(),
       TLoadOutcome::StoppedEarly, 1},
      {"main chunk of negative length", std::move(T3DSChunk(ChunkId::Main).Add(TriangleObject("T")).SetLength(0xFFFFFFF0)).Bytes(),
       TLoadOutcome::StoppedEarly, 0},
      {"editor data reaching past the main chunk",
       std::move(T3DSChunk(ChunkId::Main).Add(std::move(T3DSChunk(ChunkId::EditorData).Add(TriangleObject("T")).SetLength(1000)))).Bytes(),
       TLoadOutcome::StoppedEarly, 0},
      {"object of length 0 stops the file", FileOf({TriangleObject("A"), std::move(TriangleObject("B").SetLength(0)), TriangleObject("C")}),
       TLoadOutcome::StoppedEarly, 1},
      {"point array of length 3", FileOf({ObjectOf("T", {std::move(T3DSChunk(ChunkId::PointArray).SetLength(3))})}),
       TLoadOutcome::StoppedEarly, 1},
      {"point array reaching past its mesh",
       FileOf({ObjectOf("T", {std::move(T3DSChunk(ChunkId::PointArray).U16(3).SetLength(200))}), TriangleObject("Next")}),
       TLoadOutcome::StoppedEarly, 1},
      {"material name reaching past its material",
       FileOf({std::move(T3DSChunk(ChunkId::MaterialEntry).Add(std::move(TextChunk(ChunkId::MaterialName, "M").SetLength(0x7FFFFFF0)))),
               TriangleObject("T")}),
       TLoadOutcome::StoppedEarly, 0},
      {"colour with a few stray bytes and no child",
       FileOf({std::move(T3DSChunk(ChunkId::MaterialEntry).Add(std::move(T3DSChunk(ChunkId::Diffuse).U16(0xFFFF)))), TriangleObject("T")}),
       TLoadOutcome::StoppedEarly, 0},
      {"colour whose child reaches past it",
       FileOf({std::move(T3DSChunk(ChunkId::MaterialEntry).Add(WrappedChunk(ChunkId::Diffuse, std::move(Color24Chunk(1, 2, 3).SetLength(64))))),
               TriangleObject("T")}),
       TLoadOutcome::StoppedEarly, 0},
      {"face count far above the faces held",
       FileOf({ObjectOf("T", {Points, std::move(T3DSChunk(ChunkId::FaceArray).U16(65535).U16(0).U16(1))}), TriangleObject("Next")}),
       TLoadOutcome::Loaded, 2},
      {"vertex count far above the vertices held",
       FileOf({ObjectOf("T", {std::move(T3DSChunk(ChunkId::PointArray).U16(65535).Float(1)), FaceArrayChunk({{0, 0, 0}})}),
               TriangleObject("Next")}),
       TLoadOutcome::Loaded, 2},
      {"face indices at the top of their range",
       FileOf({ObjectOf("T", {Points, FaceArrayChunk({{65535, 65535, 65535}, {3, 2, 1}})})}), TLoadOutcome::Loaded, 1},
      {"object name with no zero and no mesh", FileOf({std::move(T3DSChunk(ChunkId::NamedObject).Raw({'a', 'b'})), TriangleObject("T")}),
       TLoadOutcome::Loaded, 2},
      {"material group name running to the end of its chunk",
       FileOf({ObjectOf("T", {Points, std::move(FaceArrayChunk({{0, 1, 2}}).Add(std::move(T3DSChunk(ChunkId::MaterialGroup).Raw({'x', 'y'})))) })}),
       TLoadOutcome::Loaded, 1},
      {"a 2-byte tail inside an object",
       FileOf({std::move(TriangleObject("T").Raw({0x10, 0x41})), TriangleObject("Next")}), TLoadOutcome::StoppedEarly, 1},
      {"version chunk with no payload", std::move(T3DSChunk(ChunkId::Main).Add(T3DSChunk(ChunkId::Version))).Bytes(),
       TLoadOutcome::Loaded, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // Stopping early still returns true; the outcome on the next line tells a partial load from a
    // complete one.
    EXPECT_TRUE(LoadAndCheck(Case.Bytes));
    EXPECT_EQ(Model.LoadOutcome(), Case.Outcome);
    EXPECT_EQ(Model.ObjectCount(), Case.Objects);
  }
}

TEST_F(HostileFiles, ChunksNestedWithoutEnd) {
  // Each level needs six bytes, so a small file could nest far deeper than the stack allows
  // if the reader followed it.
  for (uint16_t Id : {ChunkId::TriangleMesh, ChunkId::EditorData, ChunkId::TextureMap}) {
    const int Levels = 200000;
    // 1,200,060 bytes: the levels plus 60 spare for the enclosing chunks. The filling loop uses up
    // the spare room too, so the nesting goes slightly deeper than Levels.
    std::vector<uint8_t> Bytes(size_t(Levels) * 6 + 60);
    size_t At = 0;
    // Writes one header at At and moves past it. The buffer never grows, so callers must leave six
    // bytes free.
    const auto Header = [&](uint16_t ChunkId, uint32_t Length) {
      PutLittle16(Bytes, At, ChunkId);
      PutLittle32(Bytes, At + 2, Length);
      At += 6;
    };
    // Each length is the total minus the bytes already written, so all chunks end exactly at the
    // end of the file. No length lies, which leaves the nesting itself as the thing under test.
    const uint32_t Total = uint32_t(Bytes.size());
    Header(ChunkId::Main, Total);
    Header(ChunkId::EditorData, Total - 6);
    // The repeated chunk has to start where the loader would look for it: a mesh inside a named
    // object, a texture map inside a material. Editor data needs no further wrapper.
    if (Id == ChunkId::TriangleMesh) {
      Header(ChunkId::NamedObject, Total - 12);
      // The name's terminating zero must be present, or the first mesh header would be read as
      // part of the name.
      Bytes[At++] = 0;  // empty name
    } else if (Id == ChunkId::TextureMap) {
      Header(ChunkId::MaterialEntry, Total - 12);
    }
    while (At + 6 <= Bytes.size()) Header(Id, uint32_t(Bytes.size() - At));
    SCOPED_TRACE(Id);
    EXPECT_TRUE(LoadAndCheck(Bytes));
    EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::StoppedEarly);
  }
}

TEST_F(HostileFiles, RandomDamageToASmallFile) {
  const std::vector<uint8_t> Full = SmallValidFile();
  // A fixed seed repeats the same damage on each run with a given standard library, so the round
  // number in a failure is enough to reproduce it.
  std::mt19937 Random(7);
  // Both bounds are inclusive, hence the - 1.
  std::uniform_int_distribution<size_t> Position(0, Full.size() - 1);
  // Drawn as int because the standard does not allow the distribution to use a character-sized
  // type.
  std::uniform_int_distribution<int> Byte(0, 255), Changes(1, 8);
  for (int Round = 0; Round < 10000; ++Round) {
    // Starting from a fresh copy keeps damage from piling up, so each round stays close to a valid
    // file and gets past the first headers more often.
    std::vector<uint8_t> Bytes = Full;
    for (int C = Changes(Random); C > 0; --C) Bytes[Position(Random)] = uint8_t(Byte(Random));
    SCOPED_TRACE(Round);
    // The result is ignored on purpose: damage may spoil the main header, or change nothing that
    // matters, so both answers are acceptable. The test lies in the checks made inside.
    LoadAndCheck(Bytes);
    // A fatal assertion in a helper returns only from that helper; without this line the remaining
    // rounds would still run after it.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
