// Loading 3DS files built with the project's writer: what each chunk becomes, the sibling
// rules, materials, and the broken or oversized payloads the loader must survive.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/writers/BmpWriter.h"
#include "assets/writers/LittleEndian.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "tests/models/ModelFixtures.h"

namespace {

// Builds 3DS files in memory from nested chunks, loads them into a T3DModel and checks the
// objects, materials, messages and outcome that come out. Tests on geometry, colours and damaged
// payloads use this fixture and need no GL; those on texture maps use a second fixture that runs
// under GLTest with a temporary working directory. Both record message boxes, so a test can demand
// silence or an exact list of messages. Table-driven tests mostly give each case a fresh model, so
// nothing carries over; the one on unreadable files reuses a filled model to show that a failed
// load empties it.
class Loader : public ::testing::Test {
 protected:
  // True means only that a model was read: a file that ends too soon also returns true, and
  // LoadOutcome tells the two apart.
  bool Load(const std::vector<uint8_t>& Bytes) { return LoadBytes(Model, Bytes); }
  // at() throws for an index past the end, and a negative index turns into a huge size_t and
  // throws too, so a missing object fails the test instead of reading stray memory.
  const T3DObject& Object(int Index) { return *Model.Objects.at(size_t(Index)); }

  TTempDir Dir;
  TRecordingMessageBox Messages;
  T3DModel Model;
};

// Compares with a few units of rounding slack, because byte colours are divided by 255 and seldom
// come out exact. A failure points at these lines, not at the caller, so loops over cases add a
// SCOPED_TRACE.
void ExpectColor(const TColorRGBA& C, float R, float G, float B, float A) {
  EXPECT_FLOAT_EQ(C.R, R);
  EXPECT_FLOAT_EQ(C.G, G);
  EXPECT_FLOAT_EQ(C.B, B);
  EXPECT_FLOAT_EQ(C.A, A);
}

// An untouched colour has alpha 0, while one read from a file gets alpha 1. Alpha therefore tells
// a colour that was never set from one that was read as black.
void ExpectDefaultMaterial(const TMaterial& M) {
  EXPECT_EQ(M.TextureFileName, "");
  EXPECT_FALSE(M.HasTexture);
  EXPECT_EQ(M.Picture, nullptr);
  for (const TMaterialProperties* P : {&M.Ambient, &M.Diffuse, &M.Specular, &M.Emission})
    ExpectColor(P->Color, 0, 0, 0, 0);
  EXPECT_EQ(M.Shininess, 0.0f);
}

TEST_F(Loader, OneTriangleLoadsSilently) {
  ASSERT_TRUE(Load(FileOf({TriangleObject("T")})));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  EXPECT_TRUE(Messages.Messages.empty());
  ASSERT_EQ(Model.ObjectCount(), 1);
  const T3DObject& T = Object(0);
  EXPECT_EQ(T.Name, "T");
  EXPECT_EQ(T.ObjectId, 1);
  EXPECT_EQ(T.VertexCount, 3);
  EXPECT_EQ(T.FaceCount, 1);
  EXPECT_EQ(T.TexCoordCount, 0);
  ASSERT_EQ(T.Normals.size(), 3u);
  // With a single face, all three vertices take that face's normal, so they must be equal to each
  // other and of length 1.
  for (const TVector3& N : T.Normals) {
    EXPECT_EQ(N.X, T.Normals[0].X);
    EXPECT_EQ(N.Y, T.Normals[0].Y);
    EXPECT_EQ(N.Z, T.Normals[0].Z);
    EXPECT_FLOAT_EQ(VectorLength(N), 1);
  }
  EXPECT_EQ(T.Material.Name, "");
  ExpectDefaultMaterial(T.Material);
  ExpectDrawable(Model);
}

TEST_F(Loader, VerticesTurnFromTheFilesAxesAndFaceFlagsAreDropped) {
  // X stays, the file's Z becomes Y, and the file's Y becomes Z with its sign turned: (1, 2, 3)
  // loads as (1, 3, -2). The flag word 0x0007 follows the three indexes of the face and must not
  // show up in A, B or C.
  ASSERT_TRUE(Load(FileOf({ObjectOf(
      "O", {PointArrayChunk({{1, 2, 3}, {-4, 5.5f, -6}, {0, 0, 1}}), FaceArrayChunk({{0, 1, 2}}, 0x0007)})})));
  const T3DObject& O = Object(0);
  ASSERT_EQ(O.VertexCount, 3);
  EXPECT_EQ(O.Vertices[0].X, 1);
  EXPECT_EQ(O.Vertices[0].Y, 3);
  EXPECT_EQ(O.Vertices[0].Z, -2);
  EXPECT_EQ(O.Vertices[1].X, -4);
  EXPECT_EQ(O.Vertices[1].Y, -6);
  EXPECT_EQ(O.Vertices[1].Z, -5.5f);
  ASSERT_EQ(O.FaceCount, 1);
  EXPECT_EQ(O.Faces[0].A, 0);
  EXPECT_EQ(O.Faces[0].B, 1);
  EXPECT_EQ(O.Faces[0].C, 2);
}

TEST_F(Loader, TheVersionWarningShowsOncePerNewerVersionChunk) {
  struct TCase {
    uint32_t Version;
    int VersionChunks;
    size_t Warnings;
  };
  // Version 3 is the newest that passes without a warning. The largest 32-bit value must warn as
  // well; compared as a signed number it would be -1 and slip through.
  for (const TCase& Case : {TCase{3, 1, 0}, TCase{0, 1, 0}, TCase{4, 1, 1}, TCase{4, 2, 2},
                            TCase{0xFFFFFFFF, 1, 1}}) {
    // A recorder for each case starts its count at zero. It sits inside the fixture's own recorder
    // and is the one that receives the messages while it lives.
    TRecordingMessageBox Box;
    T3DSChunk Main(ChunkId::Main);
    for (int I = 0; I < Case.VersionChunks; ++I) Main.Add(VersionChunk(Case.Version));
    T3DSChunk Editor(ChunkId::EditorData);
    Editor.Add(TriangleObject("A")).Add(TriangleObject("B"));
    Main.Add(Editor);
    T3DModel M;
    ASSERT_TRUE(LoadBytes(M, Main.Bytes()));
    ASSERT_EQ(Box.Messages.size(), Case.Warnings) << Case.Version;
    for (const auto& Message : Box.Messages) {
      EXPECT_EQ(Message.first, "Unsupported file version.");
      EXPECT_EQ(Message.second, "Warning");
    }
    EXPECT_EQ(M.ObjectCount(), 2) << "the model still loads completely";
  }
}

TEST_F(Loader, UnknownChunksAreSkippedWholeAtEveryLevel) {
  // Each unknown chunk carries what would be an object if the reader looked inside it.
  const T3DSChunk Decoy = std::move(T3DSChunk(0x7001).Add(TriangleObject("decoy")));
  T3DSChunk Keyframer(ChunkId::Keyframer);
  Keyframer.Add(TriangleObject("in keyframer"));
  T3DSChunk Material = MaterialOf("M", {255, 0, 0}, {Decoy});
  T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}});
  // The decoy comes before the material group, so the group is found only if the decoy is passed
  // over by its full length. The same holds for the decoys put ahead of real chunks at the other
  // levels.
  Faces.Add(Decoy).Add(MaterialGroupChunk("M", {0}));
  T3DSChunk Mesh(ChunkId::TriangleMesh);
  Mesh.Add(Decoy).Add(PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})).Add(Faces).Add(Decoy);
  T3DSChunk Obj(ChunkId::NamedObject);
  // Here the decoy stands between the object's name and its mesh, where the children of a named
  // object begin.
  Obj.Text("real").Add(Decoy).Add(Mesh);
  T3DSChunk Editor(ChunkId::EditorData);
  Editor.Add(Decoy).Add(Material).Add(Obj);
  T3DSChunk Main(ChunkId::Main);
  Main.Add(Decoy).Add(Editor).Add(Keyframer);
  ASSERT_TRUE(Load(Main.Bytes()));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  // One object means that none of the decoys was opened, nor the keyframer, which holds a whole
  // object of its own.
  ASSERT_EQ(Model.ObjectCount(), 1);
  EXPECT_EQ(Object(0).Name, "real");
  EXPECT_EQ(Object(0).FaceCount, 1);
  ExpectColor(Object(0).Material.Diffuse.Color, 1, 0, 0, 1);
}

TEST_F(Loader, TheFaceListsChildrenAreMetAsSiblings) {
  // The face list holds the material group and a smoothing group; the texture coordinates
  // after the face list are still read in step.
  T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}, {2, 1, 3}});
  // A smoothing group holds one 32-bit value per face, hence two of them for the two faces. It
  // comes before the material group and has to be skipped to reach it.
  Faces.Add(T3DSChunk(ChunkId::SmoothGroup).U32(1).U32(1));
  Faces.Add(MaterialGroupChunk("Red", {0, 1}));
  ASSERT_TRUE(Load(FileOf(
      {MaterialOf("Red", {255, 0, 0}),
       ObjectOf("Quad", {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), Faces,
                         TexVertsChunk({{0, 0}, {1, 0}, {0, 1}, {1, 1}})}),
       TriangleObject("After")})));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  ASSERT_EQ(Model.ObjectCount(), 2);
  const T3DObject& Quad = Object(0);
  EXPECT_EQ(Quad.FaceCount, 2);
  EXPECT_EQ(Quad.Material.Name, "Red");
  ExpectColor(Quad.Material.Diffuse.Color, 1, 0, 0, 1);
  // The coordinates follow the face list inside the mesh. If the end of that list were misjudged,
  // they would be lost or read from the wrong place; the last pair, (1, 1), shows the whole list
  // arrived.
  ASSERT_EQ(Quad.TexCoordCount, 4);
  EXPECT_EQ(Quad.TexCoords[3].U, 1);
  EXPECT_EQ(Quad.TexCoords[3].V, 1);
  EXPECT_EQ(Object(1).Name, "After");
  // Ids count from 1 in file order, so the second object has id 2.
  EXPECT_EQ(Object(1).ObjectId, 2);
}

TEST_F(Loader, MaterialColoursAndShininess) {
  struct TCase {
    const char* What;
    std::vector<T3DSChunk> Chunks;
    TColorRGBA Diffuse;
    float Shininess;
  };
  // Shininess is turned round and scaled to 128: 128 - 128 * percent / 100. So 25% gives 96, 100%
  // gives 0, and 150% gives -64 since nothing clamps it. In a colour chunk the first colour child
  // wins, whether bytes or floats, plain or linear.
  const TCase Cases[] = {
      {"COLOR_24 then LIN_COLOR_24: the second is skipped",
       {std::move(T3DSChunk(ChunkId::Diffuse)
                      .Add(Color24Chunk(255, 128, 0))
                      .Add(Color24Chunk(9, 9, 9, ChunkId::LinColor24)))},
       {1.0f, 0.50196081f, 0.0f, 1.0f},
       0},
      {"float colour", {WrappedChunk(ChunkId::Diffuse, ColorFChunk(0.25f, 0.5f, 0.75f))}, {0.25f, 0.5f, 0.75f, 1}, 0},
      {"linear float colour alone",
       {WrappedChunk(ChunkId::Diffuse, ColorFChunk(0.125f, 1, 0, ChunkId::LinColorF))},
       {0.125f, 1, 0, 1},
       0},
      {"LIN_COLOR_24 alone is read as bytes",
       {WrappedChunk(ChunkId::Diffuse, Color24Chunk(0, 255, 0, ChunkId::LinColor24))},
       {0, 1, 0, 1},
       0},
      {"colour chunk with no child keeps the colour", {T3DSChunk(ChunkId::Diffuse)}, {0, 0, 0, 0}, 0},
      {"shininess 25%", {WrappedChunk(ChunkId::Shininess, IntPercentageChunk(25))}, {0, 0, 0, 0}, 96},
      {"shininess 0%", {WrappedChunk(ChunkId::Shininess, IntPercentageChunk(0))}, {0, 0, 0, 0}, 128},
      {"shininess 50%", {WrappedChunk(ChunkId::Shininess, IntPercentageChunk(50))}, {0, 0, 0, 0}, 64},
      {"shininess 100%", {WrappedChunk(ChunkId::Shininess, IntPercentageChunk(100))}, {0, 0, 0, 0}, 0},
      {"shininess 150%, unclamped", {WrappedChunk(ChunkId::Shininess, IntPercentageChunk(150))}, {0, 0, 0, 0}, -64},
      {"float shininess 25%", {WrappedChunk(ChunkId::Shininess, FloatPercentageChunk(25))}, {0, 0, 0, 0}, 96},
      {"float shininess 12.5%", {WrappedChunk(ChunkId::Shininess, FloatPercentageChunk(12.5f))}, {0, 0, 0, 0}, 112},
  };
  for (const TCase& Case : Cases) {
    // Built by hand because MaterialOf writes a diffuse colour itself, which would spoil the cases
    // that expect the diffuse to stay at zero.
    T3DSChunk Material(ChunkId::MaterialEntry);
    Material.Add(TextChunk(ChunkId::MaterialName, "M"));
    for (const auto& Chunk : Case.Chunks) Material.Add(Chunk);
    // A specular colour after the case's chunks shows the material level kept its count.
    Material.Add(WrappedChunk(ChunkId::Specular, Color24Chunk(0, 0, 255)));
    T3DModel M;
    ASSERT_TRUE(LoadBytes(M, FileOf({Material, TriangleObject("T", "M")}))) << Case.What;
    EXPECT_EQ(M.LoadOutcome(), TLoadOutcome::Loaded) << Case.What;
    const TMaterial& Got = M.Objects.at(0)->Material;
    EXPECT_EQ(Got.Name, "M") << Case.What;
    SCOPED_TRACE(Case.What);
    ExpectColor(Got.Diffuse.Color, Case.Diffuse.R, Case.Diffuse.G, Case.Diffuse.B, Case.Diffuse.A);
    ExpectColor(Got.Specular.Color, 0, 0, 1, 1);
    // No case sets an emission, so it must keep its zero alpha; a colour stored in the wrong slot
    // would show here.
    ExpectColor(Got.Emission.Color, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Got.Shininess, Case.Shininess);
  }
}

TEST_F(Loader, MaterialGroups) {
  const T3DSChunk LowerA = MaterialOf("a", {255, 0, 0});
  const T3DSChunk UpperA = MaterialOf("A", {0, 255, 0});
  const T3DSChunk SecondUpperA = MaterialOf("A", {0, 0, 255});
  // Makes an object of one triangle whose face list carries a material group for each name, in the
  // order given. An empty list gives a face list without any group.
  auto Groups = [](std::vector<std::string> Names) {
    T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}});
    for (const auto& Name : Names) Faces.Add(MaterialGroupChunk(Name, {0}));
    return ObjectOf("O", {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces});
  };
  struct TCase {
    const char* What;
    std::vector<T3DSChunk> Chunks;
    std::string Name;
    TColorRGBA Diffuse;
  };
  // The name and the colours follow different rules. The name is that of the last group, found or
  // not; the colours are those of the last group that matched a material already read. So the
  // groups "A", "missing" leave the name "missing" with the green of "A".
  const TCase Cases[] = {
      {"case-sensitive", {LowerA, UpperA, Groups({"A"})}, "A", {0, 1, 0, 1}},
      {"first of two equal names", {UpperA, SecondUpperA, Groups({"A"})}, "A", {0, 1, 0, 1}},
      {"a second group that finds nothing keeps the colours", {UpperA, Groups({"A", "missing"})}, "missing", {0, 1, 0, 1}},
      {"a later group that finds a material wins", {LowerA, UpperA, Groups({"a", "A"})}, "A", {0, 1, 0, 1}},
      {"a material read after the object is not found", {Groups({"A"}), UpperA}, "A", {0, 0, 0, 0}},
      {"a prefix is not a match", {MaterialOf("Abc", {255, 255, 255}), Groups({"Ab"})}, "Ab", {0, 0, 0, 0}},
      {"no group: the default material", {UpperA, Groups({})}, "", {0, 0, 0, 0}},
  };
  for (const TCase& Case : Cases) {
    T3DModel M;
    ASSERT_TRUE(LoadBytes(M, FileOf(Case.Chunks))) << Case.What;
    ASSERT_EQ(M.ObjectCount(), 1) << Case.What;
    const TMaterial& Got = M.Objects[0]->Material;
    EXPECT_EQ(Got.Name, Case.Name) << Case.What;
    SCOPED_TRACE(Case.What);
    ExpectColor(Got.Diffuse.Color, Case.Diffuse.R, Case.Diffuse.G, Case.Diffuse.B, Case.Diffuse.A);
  }
}

TEST_F(Loader, CamerasAndLightsBecomeObjectsWithoutGeometry) {
  T3DSChunk Camera(ChunkId::NamedObject);
  // The camera chunk stands where a mesh would. The object is still created from its name, just
  // with no vertices or faces.
  Camera.Text("Camera01").Add(T3DSChunk(ChunkId::Camera).Float(0).Float(0).Float(0));
  T3DSChunk Light(ChunkId::NamedObject);
  Light.Text("Light01").Add(T3DSChunk(ChunkId::Light).Float(1).Float(2).Float(3));
  ASSERT_TRUE(Load(FileOf({TriangleObject("Mesh"), Camera, Light, TriangleObject("Last")})));
  ASSERT_EQ(Model.ObjectCount(), 4);
  EXPECT_EQ(Object(1).Name, "Camera01");
  EXPECT_EQ(Object(1).VertexCount, 0);
  EXPECT_EQ(Object(1).FaceCount, 0);
  EXPECT_EQ(Object(2).Name, "Light01");
  // Objects without geometry take an id as well, so the mesh after the camera and the light has id
  // 4, not 2.
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Object(I).ObjectId, I + 1);
  ExpectDrawable(Model);
}

// Payloads that do not match their counts or their buffers: what fits is read, the rest of
// that chunk is skipped, and the file goes on.
TEST_F(Loader, PayloadsThatDoNotFitTheirCounts) {
  // Seven bytes are more than the six of a chunk header, so a reader that did not skip to the end
  // of the list would take them for a chunk with a nonsense id and length.
  const std::vector<uint8_t> Extra = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11};
  // Adds one valid face after the given chunks, so the cases about points and texture coordinates
  // also show that the reader found its way to the face list.
  const auto Triangle = [](std::vector<T3DSChunk> Before, std::vector<T3DSChunk> After = {}) {
    std::vector<T3DSChunk> All = std::move(Before);
    All.push_back(FaceArrayChunk({{0, 1, 2}}));
    for (auto& C : After) All.push_back(std::move(C));
    return All;
  };
  struct TCase {
    const char* What;
    std::vector<T3DSChunk> Mesh;
    int Vertices, TexCoords, Faces;
  };
  // A point takes 12 bytes, a texture coordinate 8 and a face 8. Five floats thus hold one whole
  // point and part of the next, yet the count stays 1000. Short face lists differ: nine faces are
  // announced, 12 bytes hold one and a half, and one is kept. Faces are checked against the final
  // point array, so {0, 1, 3} fits the first array of four points but goes once three points
  // replace it.
  const TCase Cases[] = {
      {"points longer than their count",
       Triangle({std::move(PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).Raw(Extra)),
                 TexVertsChunk({{0, 0}, {1, 0}, {0, 1}})}),
       3, 3, 1},
      // A list shorter than its count keeps the count; the entries it lacks are zero.
      {"points shorter than their count",
       Triangle({std::move(T3DSChunk(ChunkId::PointArray).U16(1000).Float(1).Float(2).Float(3).Float(4).Float(5))}),
       1000, 0, 1},
      {"texture coordinates longer than their count",
       Triangle({PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                 std::move(TexVertsChunk({{0, 0}, {1, 0}}).Raw(Extra))}),
       3, 2, 1},
      {"texture coordinates shorter than their count",
       Triangle({PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                 std::move(T3DSChunk(ChunkId::TexVerts).U16(50).Float(1).Float(2).Float(3))}),
       3, 50, 1},
      {"faces shorter than their count",
       {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
        std::move(T3DSChunk(ChunkId::FaceArray).U16(9).U16(0).U16(1).U16(2).U16(0).U16(2).U16(1))}, 3, 0, 1},
      {"a face naming a vertex the object lacks is dropped",
       {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), FaceArrayChunk({{0, 1, 3}, {0, 1, 2}, {65535, 0, 1}})},
       3, 0, 1},
      {"faces before the points are checked against the points",
       {FaceArrayChunk({{0, 1, 2}, {1, 2, 3}}), PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})}, 3, 0, 1},
      {"a second point array replaces the first",
       {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}), FaceArrayChunk({{0, 1, 3}, {0, 1, 2}}),
        PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})},
       3, 0, 1},
      {"an empty point array", {T3DSChunk(ChunkId::PointArray), FaceArrayChunk({{0, 1, 2}})}, 0, 0, 0},
  };
  for (const TCase& Case : Cases) {
    T3DModel M;
    // The second object is sound, so its one face proves that the damage in the first did not put
    // the reader out of step.
    ASSERT_TRUE(LoadBytes(M, FileOf({ObjectOf("O", Case.Mesh), TriangleObject("Next")}))) << Case.What;
    EXPECT_EQ(M.LoadOutcome(), TLoadOutcome::Loaded) << Case.What;
    ASSERT_EQ(M.ObjectCount(), 2) << Case.What;
    const T3DObject& O = *M.Objects[0];
    EXPECT_EQ(O.VertexCount, Case.Vertices) << Case.What;
    EXPECT_EQ(O.TexCoordCount, Case.TexCoords) << Case.What;
    EXPECT_EQ(O.FaceCount, Case.Faces) << Case.What;
    EXPECT_EQ(M.Objects[1]->FaceCount, 1) << Case.What;
    ExpectDrawable(M);
  }
}

// Removes the last Count bytes of the first chunk with id Id, and shortens it and every
// chunk around it to match: a list cut short inside a file that is otherwise sound.
std::vector<uint8_t> CutFromChunk(std::vector<uint8_t> File, uint16_t Id, uint32_t Count) {
  // Both readers take little-endian values and look at File through a reference, so after the
  // erase they see the shortened bytes.
  const auto Get16At = [&](size_t At) { return uint16_t(File[At] | File[At + 1] << 8); };
  const auto Get32At = [&](size_t At) { return uint32_t(Get16At(At) | uint32_t(Get16At(At + 2)) << 16); };
  std::vector<size_t> Around;  // header offsets of the chunks entered so far
  size_t At = 0;
  // A header is six bytes: two of id and four of length. The walk stops when fewer remain.
  while (At + 6 <= File.size()) {
    const uint16_t Here = Get16At(At);
    if (Here == Id) {
      // The stored length includes the header, so adding it to the header's offset gives the end
      // of the chunk. Count must not exceed the payload, or the erase would eat into the header.
      const size_t End = At + Get32At(At + 2);
      File.erase(File.begin() + long(End - Count), File.begin() + long(End));
      Around.push_back(At);
      // The chunk and the ones around it each lose Count from their length. Their headers all lie
      // before the erased bytes, so the saved offsets still hold.
      for (size_t Header : Around) {
        PutLittle32(File, Header + 2, Get32At(Header + 2) - Count);
      }
      return File;
    }
    // In these chunks the children start right after the header, so stepping over six bytes lands
    // on the first child.
    if (Here == ChunkId::Main || Here == ChunkId::EditorData || Here == ChunkId::TriangleMesh) {
      Around.push_back(At);
      At += 6;
    } else if (Here == ChunkId::NamedObject) {
      // A named object has a zero-terminated name between its header and its first child. The name
      // has to be walked through, as its length is stored nowhere.
      Around.push_back(At);
      At += 6;
      while (File[At] != 0) ++At;  // the object's name
      ++At;
    } else {
      // Other chunks are jumped over whole, so an id that occurs only inside one of them, such as
      // a group within a face list, is not found.
      At += Get32At(At + 2);
    }
  }
  // ADD_FAILURE marks the test as failed without returning, which an ASSERT could not do in a
  // function that returns a value. The bytes then go back unchanged.
  ADD_FAILURE() << "no chunk " << Id;
  return File;
}

// A mesh whose point and texture-coordinate lists lost their last entries keeps their
// counts, with those entries zero, and keeps every face, those that name them included.
TEST_F(Loader, ListsCutShortKeepTheirCountsAndFaces) {
  T3DSMeshData Mesh;
  Mesh.Name = "Quad";
  Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Mesh.TexCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Mesh.Faces = {{0, 1, 2}, {0, 2, 3}};
  T3DSFileData Data;
  // Two copies of one mesh: only the first is cut, since the walk stops at the first match, and
  // the second shows that reading goes on in step.
  Data.Meshes = {Mesh, Mesh};
  Data.Meshes[1].Name = "Next";
  // Twelve bytes are the three floats of the last point, and the eight cut next are the two floats
  // of the last texture coordinate. The counts in front of the lists still say 4. The second cut
  // walks the lengths the first one wrote, so those have to be right already.
  std::vector<uint8_t> Bytes = CutFromChunk(Build3DSFile(Data), ChunkId::PointArray, 12);
  Bytes = CutFromChunk(Bytes, ChunkId::TexVerts, 8);
  ASSERT_TRUE(Load(Bytes));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  ASSERT_EQ(Model.ObjectCount(), 2);
  const T3DObject& Quad = Object(0);
  EXPECT_EQ(Quad.VertexCount, 4);
  ASSERT_EQ(Quad.Vertices.size(), 4u);
  // Entry 2 is the last one still in the file and keeps its value; entry 3 was (0, 1, 0) before
  // the cut and is now all zero.
  EXPECT_EQ(Quad.Vertices[2].X, 1.0f);
  EXPECT_EQ(Quad.Vertices[3].X, 0.0f);
  EXPECT_EQ(Quad.Vertices[3].Y, 0.0f);
  EXPECT_EQ(Quad.Vertices[3].Z, 0.0f);
  EXPECT_EQ(Quad.TexCoordCount, 4);
  ASSERT_EQ(Quad.TexCoords.size(), 4u);
  EXPECT_EQ(Quad.TexCoords[2].U, 1.0f);
  EXPECT_EQ(Quad.TexCoords[3].U, 0.0f);
  EXPECT_EQ(Quad.TexCoords[3].V, 0.0f);
  EXPECT_EQ(Quad.FaceCount, 2) << "the face naming the missing vertex stays";
  ASSERT_EQ(Quad.Normals.size(), 4u);
  EXPECT_EQ(Object(1).VertexCount, 4);
  EXPECT_EQ(Object(1).FaceCount, 2);
  ExpectDrawable(Model);
}

TEST_F(Loader, AVersionLongerThanFourBytesIsReadAndTheRestSkipped) {
  T3DSChunk Main(ChunkId::Main);
  // Six extra bytes follow the version. Read as a header they would give id 0x1111 and length
  // 0x00071111, far past the end of the file, so the loader has to go by the chunk's own length.
  Main.Add(std::move(VersionChunk(4).U32(0x11111111).U16(7)));
  Main.Add(std::move(T3DSChunk(ChunkId::EditorData).Add(std::move(VersionChunk(3, ChunkId::MeshVersion).U32(99))).Add(TriangleObject("T"))));
  ASSERT_TRUE(Load(Main.Bytes()));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
  // The one warning is for version 4; the mesh version of 3 adds none.
  EXPECT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Model.ObjectCount(), 1);
}

TEST_F(Loader, EditorDataWithoutAMeshVersionKeepsItsFirstChild) {
  T3DSChunk Editor(ChunkId::EditorData);
  // The first child is a material. If the loader took the first child for a version without
  // looking at its id, the material would vanish and the object would stay colourless.
  Editor.Add(MaterialOf("First", {0, 0, 255})).Add(TriangleObject("T", "First"));
  T3DSChunk Main(ChunkId::Main);
  Main.Add(Editor);
  ASSERT_TRUE(Load(Main.Bytes()));
  ASSERT_EQ(Model.ObjectCount(), 1);
  ExpectColor(Object(0).Material.Diffuse.Color, 0, 0, 1, 1);
  // The same with an object in first place, which would leave the model empty if it were
  // swallowed.
  T3DSChunk ObjectFirst(ChunkId::EditorData);
  ObjectFirst.Add(TriangleObject("Only"));
  T3DModel Other;
  ASSERT_TRUE(LoadBytes(Other, std::move(T3DSChunk(ChunkId::Main).Add(ObjectFirst)).Bytes()));
  EXPECT_EQ(Other.ObjectCount(), 1);
}

TEST_F(Loader, AnOverLongNameKeeps257CharactersAndSkipsItsChunk) {
  const std::string Long(400, 'n');
  ASSERT_TRUE(Load(FileOf({TriangleObject(Long), TriangleObject("Next")})));
  ASSERT_EQ(Model.ObjectCount(), 2);
  // No terminator turns up within the 257 characters kept, so the start of the children is unknown
  // and the loader goes on at the next chunk. The object itself still counts.
  EXPECT_EQ(Object(0).Name, std::string(257, 'n'));
  EXPECT_EQ(Object(0).VertexCount, 0);  // its mesh was in the skipped rest
  EXPECT_EQ(Object(1).Name, "Next");
  EXPECT_EQ(Object(1).FaceCount, 1);
}

TEST_F(Loader, FilesThatAreNot3DS) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    TLoadOutcome Outcome;
  };
  const TCase Cases[] = {
      {"empty", {}, TLoadOutcome::NotA3DSFile},
      {"shorter than a header", {0x4D, 0x4D, 0x06, 0x00}, TLoadOutcome::NotA3DSFile},
      {"another first chunk", FileOf({TriangleObject("T")}), TLoadOutcome::NotA3DSFile},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, TLoadOutcome::NotA3DSFile},
  };
  for (const TCase& Case : Cases) {
    std::vector<uint8_t> Bytes = Case.Bytes;
    // The id is stored low byte first, so this turns 0x4D4D into 0x4D4C and leaves a file that is
    // sound in every other way.
    if (std::string(Case.What) == "another first chunk") Bytes[0] = 0x4C;
    // A model with an object in it goes in first, so a count of 0 afterwards shows that the failed
    // load cleared it.
    ASSERT_TRUE(LoadBytes(Model, FileOf({TriangleObject("Old")})));
    EXPECT_FALSE(LoadBytes(Model, Bytes)) << Case.What;
    EXPECT_EQ(Model.LoadOutcome(), Case.Outcome) << Case.What;
    EXPECT_EQ(Model.ObjectCount(), 0) << Case.What;
    ExpectDrawable(Model);
  }
  // Names that give no model file to read: a FIFO is refused without waiting for a writer,
  // a file larger than any model unread.
  MakeFifo(Dir.File("pipe.3ds"));
  // One byte over the limit is the smallest size that is refused. A sparse file has that size
  // without filling the disk.
  MakeSparseFile(Dir.File("huge.3ds"), MaxModelFileBytes + 1);
  for (const std::string& Name : {Dir.File("no such file.3ds"), Dir.Path(), Dir.File("pipe.3ds"), Dir.File("huge.3ds")}) {
    SCOPED_TRACE(Name);
    ASSERT_TRUE(LoadBytes(Model, FileOf({TriangleObject("Old")})));
    // Starts as true so that the check below passes only if LoadFromFile really ran and returned
    // false.
    bool Loaded = true;
    EXPECT_TRUE(ReturnsWithoutAWriter(Dir.File("pipe.3ds"), [&] { Loaded = Model.LoadFromFile(Name); }))
        << "the loader waited for a writer";
    EXPECT_FALSE(Loaded);
    // These names fail before any content is judged, which is why the outcome differs from that of
    // a readable file with the wrong bytes.
    EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::CannotOpen);
    EXPECT_EQ(Model.ObjectCount(), 0);
  }
  EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(Loader, ASecondLoadReplacesTheFirst) {
  ASSERT_TRUE(Load(FileOf({TriangleObject("A"), TriangleObject("B")})));
  ASSERT_TRUE(Load(FileOf({TriangleObject("C")})));
  ASSERT_EQ(Model.ObjectCount(), 1);
  EXPECT_EQ(Object(0).Name, "C");
  // Numbering starts again at 1 with each load instead of going on from the two objects of the
  // first.
  EXPECT_EQ(Object(0).ObjectId, 1);
}

// A file cut inside a chunk: loading stops there, keeps what came before, and says so.
TEST_F(Loader, AFileCutShortKeepsWhatCameBefore) {
  std::vector<uint8_t> Bytes = FileOf({TriangleObject("A"), TriangleObject("B")});
  Bytes.resize(Bytes.size() - 10);  // inside B's face list
  ASSERT_TRUE(Load(Bytes));
  EXPECT_EQ(Model.LoadOutcome(), TLoadOutcome::StoppedEarly);
  ASSERT_EQ(Model.ObjectCount(), 2);
  EXPECT_EQ(Object(0).FaceCount, 1);
  // An object joins the model before its mesh is complete, so B is there with the points that came
  // before the cut, but without its face.
  EXPECT_EQ(Object(1).VertexCount, 3);
  EXPECT_EQ(Object(1).FaceCount, 0);
  ExpectDrawable(Model);
}

// ---------------------------------------------------------------------------------------
// Texture maps need GL.

class LoaderTextures : public GLTest {
 protected:
  // Runs once the members exist, so Dir is ready for the file. Every byte of the picture is 200,
  // which keeps the later pixel check independent of row and channel order.
  void SetUp() override {
    GLTest::SetUp();
    const std::vector<uint8_t> Pixels(4 * 4 * 3, 200);
    WriteBmp24File(Dir.File("wood.bmp"), 4, 4, Pixels.data());
  }
  // The percentage and any extra chunks go in front of the map name, so the loader must get past
  // them before it finds the file to load.
  T3DSChunk TexturedMaterial(const std::string& Name, const std::string& Map,
                             std::vector<T3DSChunk> MapExtras = {}) {
    T3DSChunk TexMap(ChunkId::TextureMap);
    TexMap.Add(IntPercentageChunk(100));
    for (const auto& C : MapExtras) TexMap.Add(C);
    TexMap.Add(TextChunk(ChunkId::MapName, Map));
    return MaterialOf(Name, {10, 20, 30}, {TexMap});
  }

  // Dir comes before InDir because InDir is built from its path. The map names in these tests are
  // bare file names and resolve against that working directory.
  TTempDir Dir;
  TScopedWorkingDir InDir{Dir.Path()};
  TRecordingMessageBox Messages;
};

TEST_F(LoaderTextures, AMapNameLoadsTheTextureAndTheMapsOtherChunksChangeNothing) {
  T3DSChunk Tiling(ChunkId::MapTiling);
  Tiling.U16(0x10);
  T3DSChunk Offset(ChunkId::MapUOffset);
  Offset.Float(0.5f);
  T3DModel Model;
  ASSERT_TRUE(LoadBytes(Model,
                        FileOf({TexturedMaterial("Wood", "wood.bmp", {Tiling, Offset}),
                                ObjectOf("T", {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                               TexVertsChunk({{0.25f, 0.5f}, {1, 0}, {0, 1}}),
                                               std::move(FaceArrayChunk({{0, 1, 2}}).Add(MaterialGroupChunk("Wood", {0})))})})));
  const TMaterial& M = Model.Objects.at(0)->Material;
  EXPECT_EQ(M.TextureFileName, "wood.bmp");
  EXPECT_TRUE(M.HasTexture);
  ASSERT_NE(M.Picture, nullptr);
  EXPECT_EQ(M.Picture->Width, 4);
  EXPECT_EQ(M.Picture->Height, 4);
  EXPECT_EQ(M.Picture->Channels, 3);
  EXPECT_EQ(std::vector<uint8_t>(M.Picture->Pixels.begin(), M.Picture->Pixels.end()), std::vector<uint8_t>(4 * 4 * 3, 200));
  // The map carries a U offset of 0.5, yet the coordinate stays at the 0.25 of the file and is not
  // moved to 0.75.
  EXPECT_EQ(Model.Objects[0]->TexCoords[0].U, 0.25f);
  EXPECT_EQ(Model.Objects[0]->TexCoords[0].V, 0.5f);
  EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(LoaderTextures, EachMapIsLoadedOnceAndObjectsShareTheirMaterialsFinalPicture) {
  // Only the two letters of the BMP signature, so the file opens but yields no picture.
  Dir.Write("gone.bmp", std::vector<uint8_t>{'B', 'M'});
  // Every picture the loader handed out, in the order it was asked for them.
  std::vector<std::string> Asked;
  std::vector<std::shared_ptr<const TDecodedImage>> Given;
  // Wraps the real picture loader and keeps a reference to each result. That makes it possible to
  // compare pictures by identity and to count who else still holds them.
  const TTextureLoader Counting = [&](const std::string& Name) {
    Asked.push_back(Name);
    Given.push_back(LoadMaterialPicture(Name));
    return Given.back();
  };
  // "Twice" names two maps: the later one replaces the earlier one's picture. "Broken"'s
  // second map fails, which leaves it none. "Spare" is used by no object.
  T3DSChunk Twice = TexturedMaterial("Twice", "wood.bmp");
  Twice.Add(std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "wood.bmp"))));
  T3DSChunk Broken = TexturedMaterial("Broken", "wood.bmp");
  Broken.Add(std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "gone.bmp"))));
  T3DModel Model;
  const std::vector<uint8_t> Bytes =
      FileOf({TexturedMaterial("Wood", "wood.bmp"), TexturedMaterial("Spare", "wood.bmp"), Twice, Broken,
              TriangleObject("A", "Wood"), TriangleObject("B", "Wood"), TriangleObject("C", "Twice"),
              TriangleObject("D", "Broken"), TriangleObject("E", "Twice")});
  // Reading and loading are called separately here so that the counting loader can be passed in.
  ASSERT_TRUE(Model.LoadFrom(Read3DS(Bytes.data(), Bytes.size()), Counting));
  // One request per map in the file, not per file name or per object: one each for "Wood" and
  // "Spare", two each for "Twice" and "Broken". The five objects add none.
  EXPECT_EQ(Asked, (std::vector<std::string>{"wood.bmp", "wood.bmp", "wood.bmp", "wood.bmp", "wood.bmp", "gone.bmp"}));
  ASSERT_EQ(Given.size(), 6u);
  const auto Picture = [&](int I) { return Model.Objects.at(size_t(I))->Material.Picture; };
  // Equal shared pointers mean the same picture, not just equal pixels. A and B share the one from
  // "Wood"; C and E share the second one of "Twice", which is request 3 counting from 0.
  EXPECT_EQ(Picture(0), Given[0]);
  EXPECT_EQ(Picture(1), Given[0]);
  EXPECT_EQ(Picture(2), Given[3]);
  EXPECT_EQ(Picture(4), Given[3]);
  EXPECT_TRUE(Model.Objects[2]->Material.HasTexture);
  EXPECT_EQ(Picture(3), nullptr);
  EXPECT_FALSE(Model.Objects[3]->Material.HasTexture);
  // The pictures no object kept are freed with the loading.
  EXPECT_EQ(Given[1].use_count(), 1);
  EXPECT_EQ(Given[2].use_count(), 1);
  EXPECT_EQ(Given[4].use_count(), 1);
}

TEST_F(LoaderTextures, AMissingImageLeavesTheMaterialUntexturedButNamed) {
  T3DModel Model;
  ASSERT_TRUE(LoadBytes(Model, FileOf({TexturedMaterial("Gone", "gone.bmp"), TriangleObject("T", "Gone")})));
  const TMaterial& M = Model.Objects.at(0)->Material;
  // The name stays although nothing was loaded, which lets a caller say which file is missing.
  EXPECT_EQ(M.TextureFileName, "gone.bmp");
  EXPECT_FALSE(M.HasTexture);
  EXPECT_EQ(M.Picture, nullptr);
  EXPECT_FALSE(Messages.Messages.empty());  // the texture reader's own message
}

// The reading only notes the warnings and the maps; the loading that follows shows and loads
// them in the file's order, as a reader that met them one by one would.
TEST_F(LoaderTextures, WarningsAndTextureMessagesComeInFileOrder) {
  T3DSChunk Editor(ChunkId::EditorData);
  // Version 5 sits between the two materials, and versions 4 and 6 stand outside the editor data,
  // so the expected order crosses both levels of the file.
  Editor.Add(TexturedMaterial("First", "first.bmp")).Add(VersionChunk(5)).Add(TexturedMaterial("Second", "second.tga"));
  T3DSChunk Main(ChunkId::Main);
  Main.Add(VersionChunk(4)).Add(Editor).Add(VersionChunk(6));
  T3DModel Model;
  // Neither picture exists and the file holds no object, but that is no failure: the load still
  // returns true.
  ASSERT_TRUE(LoadBytes(Model, Main.Bytes()));
  // Each pair is the text and then the title of a box. Showing all the warnings first and the
  // texture messages after them would hold the same five entries but fail on their order.
  const std::vector<std::pair<std::string, std::string>> Expected = {
      {"Unsupported file version.", "Warning"},
      {"Error opening first.bmp", "BMP Unit"},
      {"Unsupported file version.", "Warning"},
      {"File not found  - second.tga", "TGA Texture"},
      {"Unsupported file version.", "Warning"},
  };
  EXPECT_EQ(Messages.Messages, Expected);
}

TEST_F(LoaderTextures, AnErrorFromTheTextureReaderEndsLoadingAndIsPassedOn) {
  Dir.Write("short.tga", std::vector<uint8_t>{1, 2, 3});  // shorter than a TGA header
  T3DModel Model;
  // Unlike a missing picture, which only leaves the material without a texture, this error leaves
  // the loader as an exception. "After" stands behind the bad material and is never added.
  EXPECT_THROW(LoadBytes(Model,
                         FileOf({TriangleObject("Before"), TexturedMaterial("Bad", "short.tga"),
                                 TriangleObject("After")})),
               EOrreryError);
  ASSERT_EQ(Model.ObjectCount(), 1);
  EXPECT_EQ(Model.Objects[0]->Name, "Before");
  ExpectDrawable(Model);
  // The object read before the error has its normals too, so a model whose loading was broken off
  // still has complete objects.
  EXPECT_EQ(Model.Objects[0]->Normals.size(), 3u);
}

}  // namespace
