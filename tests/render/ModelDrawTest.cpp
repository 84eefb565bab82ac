// The desktop backend's drawing of models against a real GL context: the call sequence
// (recorded by wrappers that forward to the real entry points), the state a draw leaves
// behind, the picture it makes, and the textures made of the models' pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "assets/writers/BmpWriter.h"
#include "render/gl1/ModelDraw.h"
#include "tests/models/ModelFixtures.h"

namespace {

// The calls of one draw, as text, in order.
std::vector<std::string> Calls;
TGLEntryPoints Real;

std::string Join(std::initializer_list<double> Values) {
  std::ostringstream Out;
  const char* Separator = "";
  for (double V : Values) {
    Out << Separator << V;
    Separator = ",";
  }
  return Out.str();
}

std::string EnumName(GLenum E) {
  switch (E) {
    case GL_FRONT: return "FRONT";
    case GL_AMBIENT: return "AMBIENT";
    case GL_DIFFUSE: return "DIFFUSE";
    case GL_SPECULAR: return "SPECULAR";
    case GL_EMISSION: return "EMISSION";
    case GL_SHININESS: return "SHININESS";
    case GL_TEXTURE_GEN_S: return "GEN_S";
    case GL_TEXTURE_GEN_T: return "GEN_T";
    case GL_TEXTURE_2D: return "TEXTURE_2D";
    case GL_TRIANGLES: return "TRIANGLES";
    default: return std::to_string(E);
  }
}

void RecMaterialfv(GLenum Face, GLenum Param, const GLfloat* V) {
  Calls.push_back("Material " + EnumName(Face) + " " + EnumName(Param) + " " +
                  (Param == GL_SHININESS ? Join({V[0]}) : Join({V[0], V[1], V[2], V[3]})));
  Real.glMaterialfv(Face, Param, V);
}
void RecEnable(GLenum Cap) { Calls.push_back("Enable " + EnumName(Cap)); Real.glEnable(Cap); }
void RecDisable(GLenum Cap) { Calls.push_back("Disable " + EnumName(Cap)); Real.glDisable(Cap); }
void RecBindTexture(GLenum Target, GLuint Name) {
  Calls.push_back("BindTexture " + EnumName(Target) + " " + std::to_string(Name));
  Real.glBindTexture(Target, Name);
}
void RecBegin(GLenum Mode) { Calls.push_back("Begin " + EnumName(Mode)); Real.glBegin(Mode); }
void RecEnd() { Calls.push_back("End"); Real.glEnd(); }
void RecNormal(GLfloat X, GLfloat Y, GLfloat Z) { Calls.push_back("Normal " + Join({X, Y, Z})); Real.glNormal3f(X, Y, Z); }
void RecTexCoord(GLfloat U, GLfloat V) { Calls.push_back("TexCoord " + Join({U, V})); Real.glTexCoord2f(U, V); }
void RecColor(GLfloat R, GLfloat G, GLfloat B) { Calls.push_back("Color " + Join({R, G, B})); Real.glColor3f(R, G, B); }
void RecVertex(GLfloat X, GLfloat Y, GLfloat Z) { Calls.push_back("Vertex " + Join({X, Y, Z})); Real.glVertex3f(X, Y, Z); }

// Wraps the entry points a draw uses for its lifetime; anything else called through the table
// still reaches GL unrecorded, so the sequence check also catches calls outside this set
// only by their absence.
class TCallRecorder {
 public:
  TCallRecorder() {
    Real = GL;
    Calls.clear();
    GL.glMaterialfv = RecMaterialfv;
    GL.glEnable = RecEnable;
    GL.glDisable = RecDisable;
    GL.glBindTexture = RecBindTexture;
    GL.glBegin = RecBegin;
    GL.glEnd = RecEnd;
    GL.glNormal3f = RecNormal;
    GL.glTexCoord2f = RecTexCoord;
    GL.glColor3f = RecColor;
    GL.glVertex3f = RecVertex;
  }
  ~TCallRecorder() { GL = Real; }
};

class Draw : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // The materials are read back as the draw set them: colour material, which the scene's
    // start-up state (and so other tests on this context) switches on, would let the colours
    // sent overwrite them.
    GL.glDisable(GL_COLOR_MATERIAL);
    const std::vector<uint8_t> Pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    WriteBmp24File(Dir.File("tex.bmp"), 2, 2, Pixels.data());
  }
  // Material "Tex" (textured, diffuse (10, 20, 30)), "Orange" (diffuse (255, 128, 0),
  // ambient (51, 51, 51), specular (255, 255, 255), shininess 25%), and the given objects.
  void LoadScene(const std::vector<T3DSChunk>& Objects) {
    std::vector<T3DSChunk> All = {
        MaterialOf("Tex", {10, 20, 30},
                   {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}),
        MaterialOf("Orange", {255, 128, 0},
                   {WrappedChunk(ChunkId::Ambient, Color24Chunk(51, 51, 51)),
                    WrappedChunk(ChunkId::Specular, Color24Chunk(255, 255, 255)),
                    WrappedChunk(ChunkId::Shininess, IntPercentageChunk(25))})};
    All.insert(All.end(), Objects.begin(), Objects.end());
    ASSERT_TRUE(LoadBytes(Model, FileOf(All)));
    ASSERT_EQ(Model.LoadOutcome(), TLoadOutcome::Loaded);
    UploadModelPictures(Model);
  }
  void TearDown() override {
    ReleaseModelPictures(Model);
    GLTest::TearDown();
  }
  // The texture made of Object's picture; 0 when it has none.
  GLuint TextureOf(const T3DModel& Of, size_t Object) {
    const auto& Picture = Of.Objects.at(Object)->Material.Picture;
    return Picture ? PictureTexture(*Picture) : 0;
  }
  static T3DSChunk Textured(const std::string& Name, std::vector<std::array<float, 2>> UV = {{0, 0}, {1, 0}, {0, 1}}) {
    return ObjectOf(Name, {PointArrayChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), TexVertsChunk(UV),
                           std::move(FaceArrayChunk({{0, 1, 2}}).Add(MaterialGroupChunk("Tex", {0})))});
  }
  GLboolean Enabled(GLenum Cap) { return GL.glIsEnabled(Cap); }
  std::array<GLfloat, 4> Material(GLenum Param) {
    std::array<GLfloat, 4> V{};
    GL.glGetMaterialfv(GL_FRONT, Param, V.data());
    return V;
  }
  std::array<GLfloat, 4> Current(GLenum What) {
    std::array<GLfloat, 4> V{};
    GL.glGetFloatv(What, V.data());
    return V;
  }

  TTempDir Dir;
  TScopedWorkingDir InDir{Dir.Path()};
  TRecordingMessageBox Messages;
  T3DModel Model;
};

TEST_F(Draw, TheExactCallSequence) {
  LoadScene({Textured("A"), TriangleObject("B", "Orange")});
  const GLuint Texture = TextureOf(Model, 0);
  ASSERT_NE(Texture, 0u);
  const std::vector<TVector3> NA = Model.Objects[0]->Normals;
  {
    TCallRecorder Recorder;
    DrawModel(Model);
  }
  // The file's +z is y once loaded; the zero components come out as -0.
  const std::string N = "Normal -0,1,-0";
  const std::string Gray = Join({0.2, 0.2, 0.2, 1}), Zero = "0,0,0,0";
  const std::string Color = "Color 1," + Join({128 * (1.0f / 255)}) + ",0";
  const std::vector<std::string> Expected = {
      "Material FRONT AMBIENT " + Zero,
      "Material FRONT DIFFUSE " + Join({10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1}),
      "Material FRONT SPECULAR " + Zero,
      "Material FRONT EMISSION " + Zero,
      "Material FRONT SHININESS 0",
      "Disable GEN_T",
      "Disable GEN_S",
      "Enable TEXTURE_2D",
      "BindTexture TEXTURE_2D " + std::to_string(Texture),
      "Begin TRIANGLES",
      N, "TexCoord 0,0", "Vertex 0,0,-0",
      N, "TexCoord 1,0", "Vertex 1,0,-0",
      N, "TexCoord 0,1", "Vertex 0,0,-1",
      "End",
      "Material FRONT AMBIENT " + Gray,
      "Material FRONT DIFFUSE " + Join({1, 128 * (1.0f / 255), 0, 1}),
      "Material FRONT SPECULAR 1,1,1,1",
      "Material FRONT EMISSION " + Zero,
      "Material FRONT SHININESS 96",
      "Disable GEN_T",
      "Disable GEN_S",
      "Disable TEXTURE_2D",
      "Begin TRIANGLES",
      N, Color, "Vertex 0,0,-0",
      N, Color, "Vertex 1,0,-0",
      N, Color, "Vertex 0,0,-1",
      "End",
  };
  EXPECT_EQ(Calls, Expected);
  EXPECT_EQ(NA[0].Y, 1.0f);
}

TEST_F(Draw, StateLeftBehindByAModelEndingUntextured) {
  LoadScene({Textured("A"), TriangleObject("B", "Orange")});
  const GLuint Texture = TextureOf(Model, 0);
  GL.glEnable(GL_TEXTURE_GEN_S);
  GL.glEnable(GL_TEXTURE_GEN_T);
  GL.glEnable(GL_TEXTURE_GEN_R);
  DrawModel(Model);
  EXPECT_FALSE(Enabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(Enabled(GL_TEXTURE_GEN_T));
  EXPECT_TRUE(Enabled(GL_TEXTURE_GEN_R));
  GL.glDisable(GL_TEXTURE_GEN_R);
  EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
  GLint Bound = 0;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
  EXPECT_EQ(GLuint(Bound), Texture);  // the last binding made stays
  // The last object's material, and its diffuse colour as the current colour.
  const std::array<GLfloat, 4> Orange = {1, 128 / 255.0f, 0, 1};
  for (int I = 0; I < 4; ++I) {
    EXPECT_FLOAT_EQ(Material(GL_DIFFUSE)[I], Orange[I]);
    EXPECT_FLOAT_EQ(Material(GL_AMBIENT)[I], I < 3 ? 0.2f : 1.0f);
    EXPECT_FLOAT_EQ(Material(GL_SPECULAR)[I], 1);
    EXPECT_FLOAT_EQ(Material(GL_EMISSION)[I], 0);
    EXPECT_FLOAT_EQ(Current(GL_CURRENT_COLOR)[I], Orange[I]);
  }
  EXPECT_FLOAT_EQ(Material(GL_SHININESS)[0], 96);
  EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Draw, ATexturedObjectSendsTexCoordsAndLeavesTheColourAlone) {
  LoadScene({TriangleObject("B", "Orange"), Textured("A", {{0.5f, 0.25f}, {0.75f, 0.125f}, {1, 2}})});
  GL.glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  DrawModel(Model);
  EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
  GLint Bound = 0;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
  EXPECT_EQ(GLuint(Bound), TextureOf(Model, 1));
  // The first object set the colour; the textured one after it sent none.
  EXPECT_FLOAT_EQ(Current(GL_CURRENT_COLOR)[1], 128 / 255.0f);
  const auto TexCoord = Current(GL_CURRENT_TEXTURE_COORDS);
  EXPECT_FLOAT_EQ(TexCoord[0], 1);
  EXPECT_FLOAT_EQ(TexCoord[1], 2);
  GL.glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  T3DModel OnlyTextured;
  ASSERT_TRUE(LoadBytes(OnlyTextured, FileOf({MaterialOf("Tex", {1, 2, 3}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}), Textured("A")})));
  UploadModelPictures(OnlyTextured);
  DrawModel(OnlyTextured);
  ReleaseModelPictures(OnlyTextured);
  EXPECT_FLOAT_EQ(Current(GL_CURRENT_COLOR)[0], 0.1f);
  EXPECT_FLOAT_EQ(Current(GL_CURRENT_COLOR)[3], 0.4f);
  GL.glDisable(GL_TEXTURE_2D);
}

TEST_F(Draw, MissingTextureCoordinatesAreSentAsZero) {
  // Three vertices, one texture coordinate pair.
  LoadScene({Textured("A", {{0.5f, 0.5f}})});
  {
    TCallRecorder Recorder;
    DrawModel(Model);
  }
  std::vector<std::string> TexCoords;
  for (const auto& Call : Calls) {
    if (Call.rfind("TexCoord", 0) == 0) TexCoords.push_back(Call);
  }
  EXPECT_EQ(TexCoords, (std::vector<std::string>{"TexCoord 0.5,0.5", "TexCoord 0,0", "TexCoord 0,0"}));
  GL.glDisable(GL_TEXTURE_2D);
}

TEST_F(Draw, TheDefaultMaterialDrawsBlackWithZeroMaterial) {
  LoadScene({TriangleObject("Plain")});
  DrawModel(Model);
  for (GLenum Param : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Material(Param)[I], 0.0f) << Param;
  }
  EXPECT_EQ(Material(GL_SHININESS)[0], 0.0f);
  const auto Colour = Current(GL_CURRENT_COLOR);
  EXPECT_EQ(Colour[0], 0.0f);
  EXPECT_EQ(Colour[1], 0.0f);
  EXPECT_EQ(Colour[2], 0.0f);
  EXPECT_EQ(Colour[3], 1.0f);
}

TEST_F(Draw, NameStackModelviewAndStacksAreAsBefore) {
  T3DSChunk Empty(ChunkId::NamedObject);
  Empty.Text("Camera");
  LoadScene({TriangleObject("One", "Orange"), Empty, Textured("Three")});
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glPushMatrix();
  GL.glTranslatef(1, 2, 3);
  GL.glRotatef(30, 0, 0, 1);
  GLfloat Before[16], After[16];
  GLint DepthBefore = 0, DepthAfter = 0, NamesBefore = 0, NamesAfter = 0;
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, Before);
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthBefore);
  GL.glGetIntegerv(GL_NAME_STACK_DEPTH, &NamesBefore);
  {
    TCallRecorder Recorder;
    DrawModel(Model);
  }
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, After);
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthAfter);
  GL.glGetIntegerv(GL_NAME_STACK_DEPTH, &NamesAfter);
  GL.glPopMatrix();
  for (int I = 0; I < 16; ++I) EXPECT_EQ(Before[I], After[I]) << I;
  EXPECT_EQ(DepthBefore, DepthAfter);
  EXPECT_EQ(NamesBefore, NamesAfter);
  // The object without faces still has its material and an empty glBegin/glEnd pair.
  std::vector<std::string> Pairs;
  for (const auto& Call : Calls) {
    if (Call == "Begin TRIANGLES" || Call == "End") Pairs.push_back(Call);
  }
  const std::vector<std::string> Expected = {"Begin TRIANGLES", "End", "Begin TRIANGLES", "End",
                                             "Begin TRIANGLES", "End"};
  EXPECT_EQ(Pairs, Expected);
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "Material FRONT SHININESS 0"), 2);
  EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
  GL.glDisable(GL_TEXTURE_2D);
}

TEST_F(Draw, AnEmptyModelMakesNoCall) {
  T3DModel Empty;
  EXPECT_FALSE(Empty.LoadFromFile(Dir.File("none.3ds")));
  TCallRecorder Recorder;
  UploadModelPictures(Empty);
  DrawModel(Empty);
  LeaveStateOfModelDraw(Empty);
  ReleaseModelPictures(Empty);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(Draw, ThePictureShowsTheDiffuseColourAndTheTexture) {
  // A large triangle in front of the camera covering the centre, unlit: the untextured one
  // shows its diffuse colour, the textured one its texels.
  const auto Big = [](const std::string& Name, const std::string& Material) {
    T3DSChunk Faces = FaceArrayChunk({{0, 1, 2}});
    Faces.Add(MaterialGroupChunk(Material, {0}));
    // File (x, y, z) becomes (x, z, -y): these lie in the z = 0 plane once loaded.
    return ObjectOf(Name, {PointArrayChunk({{-3, 0, -3}, {3, 0, -3}, {0, 0, 3}}),
                           TexVertsChunk({{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}}), Faces});
  };
  for (const char* MaterialName : {"Orange", "Tex"}) {
    T3DModel M;
    ASSERT_TRUE(LoadBytes(M, FileOf({MaterialOf("Tex", {10, 20, 30}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}),
                                          MaterialOf("Orange", {255, 128, 0}), Big("Big", MaterialName)})));
    GL.glViewport(0, 0, 64, 64);
    GL.glMatrixMode(GL_PROJECTION);
    GL.glLoadIdentity();
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadIdentity();
    GL.glDisable(GL_LIGHTING);
    GL.glDisable(GL_DEPTH_TEST);
    GL.glDisable(GL_CULL_FACE);
    GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    GL.glClearColor(0, 0, 0, 1);
    GL.glClear(GL_COLOR_BUFFER_BIT);
    GL.glColor3f(1, 1, 1);
    UploadModelPictures(M);
    DrawModel(M);
    ReleaseModelPictures(M);
    GL.glFinish();
    uint8_t Pixel[4] = {};
    GL.glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
    GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GL.glDisable(GL_TEXTURE_2D);
    if (std::string(MaterialName) == "Orange") {
      EXPECT_EQ(Pixel[0], 255);
      EXPECT_NEAR(Pixel[1], 128, 1);
      EXPECT_EQ(Pixel[2], 0);
    } else {
      // Texel (0.25, 0.25) of the 2 x 2 image: the first row of the file's pixels is the top,
      // so the bottom-left texel is the third pixel given, blue.
      EXPECT_EQ(Pixel[0], 0);
      EXPECT_EQ(Pixel[1], 0);
      EXPECT_EQ(Pixel[2], 255);
    }
  }
}

// The textures made of a model's pictures: one per distinct picture, shared by the objects
// that share it, each deleted once on release.
TEST_F(Draw, OneTexturePerPictureSharedByItsObjectsAndDeletedOnRelease) {
  LoadScene({Textured("A")});
  T3DModel Two;
  ASSERT_TRUE(LoadBytes(Two, FileOf({MaterialOf("Tex", {1, 2, 3}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}),
                                     MaterialOf("Other", {1, 2, 3}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}),
                                     Textured("A"), TriangleObject("Plain", "Orange"), Textured("B"),
                                     TriangleObject("C", "Other")})));
  ASSERT_EQ(Two.Objects.at(0)->Material.Picture, Two.Objects.at(2)->Material.Picture);
  ASSERT_NE(Two.Objects.at(0)->Material.Picture, Two.Objects.at(3)->Material.Picture);
  UploadModelPictures(Two);
  const GLuint Shared = TextureOf(Two, 0), Own = TextureOf(Two, 3);
  EXPECT_NE(Shared, 0u);
  EXPECT_NE(Own, 0u);
  EXPECT_NE(Shared, Own);
  EXPECT_EQ(TextureOf(Two, 2), Shared);
  EXPECT_EQ(TextureOf(Two, 1), 0u);
  GLint Bound = 0;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
  EXPECT_EQ(GLuint(Bound), Own);  // the last texture made stays bound, as an upload leaves it
  // Uploading again makes nothing new.
  UploadModelPictures(Two);
  EXPECT_EQ(TextureOf(Two, 0), Shared);
  EXPECT_EQ(TextureOf(Two, 3), Own);
  // What GL holds is the picture: the file's top row first given, so blue, white at the bottom.
  GL.glBindTexture(GL_TEXTURE_2D, Shared);
  uint8_t Texels[2 * 2 * 3] = {};
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Texels);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const uint8_t Expected[] = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  EXPECT_TRUE(std::equal(std::begin(Texels), std::end(Texels), std::begin(Expected)));
  ReleaseModelPictures(Two);
  EXPECT_FALSE(GL.glIsTexture(Shared));
  EXPECT_FALSE(GL.glIsTexture(Own));
  EXPECT_EQ(TextureOf(Two, 0), 0u);
  EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
  // The fixture's model keeps its own texture: its picture is another.
  EXPECT_TRUE(GL.glIsTexture(TextureOf(Model, 0)));
}

TEST_F(Draw, APictureWithNoTextureBindsZero) {
  LoadScene({Textured("A")});
  T3DModel Other;
  ASSERT_TRUE(LoadBytes(Other, FileOf({MaterialOf("Tex", {1, 2, 3}, {std::move(T3DSChunk(ChunkId::TextureMap).Add(TextChunk(ChunkId::MapName, "tex.bmp")))}),
                                       Textured("A")})));
  GL.glBindTexture(GL_TEXTURE_2D, TextureOf(Model, 0));
  DrawModel(Other);  // never uploaded
  GLint Bound = -1;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
  EXPECT_EQ(Bound, 0);
  EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
  GL.glDisable(GL_TEXTURE_2D);
}

TEST_F(Draw, ForgettingEveryTextureMakesNoGLCall) {
  LoadScene({Textured("A")});
  const GLuint Texture = TextureOf(Model, 0);
  ASSERT_NE(Texture, 0u);
  const TGLEntryPoints Saved = GL;
  GL = TGLEntryPoints();  // the context is gone: any call would crash on an empty entry
  ForgetAllPictureTextures();
  GL = Saved;
  EXPECT_EQ(TextureOf(Model, 0), 0u);
  EXPECT_TRUE(GL.glIsTexture(Texture));  // left to the context it belonged to
  GL.glDeleteTextures(1, &Texture);
}

}  // namespace
