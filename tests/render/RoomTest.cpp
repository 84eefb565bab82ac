// The room: its images as texels, its list, what it leaves behind, its failures, and where
// each image lands on the box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/writers/BmpWriter.h"
#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/Room.h"
#include "scene/Placements.h"
#include "render/gl1/SceneState.h"
#include "tests/render/RenderFixtures.h"

namespace {

// Returns one level as RGBA, bottom row first, with its size in Width and Height. The texture
// stays bound, and callers rely on that when they query its parameters afterwards.
std::vector<uint8_t> TexelsOf(GLuint Texture, int Level, int& Width, int& Height) {
  GL.glBindTexture(GL_TEXTURE_2D, Texture);
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, Level, GL_TEXTURE_WIDTH, &Width);
  GL.glGetTexLevelParameteriv(GL_TEXTURE_2D, Level, GL_TEXTURE_HEIGHT, &Height);
  std::vector<uint8_t> Texels(static_cast<size_t>(Width) * Height * 4);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL.glGetTexImage(GL_TEXTURE_2D, Level, GL_RGBA, GL_UNSIGNED_BYTE, Texels.data());
  return Texels;
}

// The same picture for walls and floor would hide a swap: the parquet gets other colours.
TTestImage MakeParquetImage(int Width, int Height) {
  TTestImage Image = MakeQuadrantImage(Width, Height);
  // Red and blue change places, then green is inverted: (220, 30, 40) becomes (40, 30, 220) and
  // then (40, 225, 220). The differences between the quadrants stay as large as they were.
  for (size_t I = 0; I < Image.Rgb.size(); I += 3) std::swap(Image.Rgb[I], Image.Rgb[I + 2]);
  for (size_t I = 0; I < Image.Rgb.size(); I += 3) Image.Rgb[I + 1] = static_cast<uint8_t>(255 - Image.Rgb[I + 1]);
  return Image;
}

void WriteRoomImages(const TTempDir& Dir, const TTestImage& Wallpaper, const TTestImage& Parquet) {
  // BuildRoom is given no paths, so tests write both files under these fixed names and make the
  // folder the working directory.
  WriteBmp24File(Dir.File("wallpaper.bmp"), Wallpaper.Width, Wallpaper.Height, Wallpaper.Rgb.data());
  WriteBmp24File(Dir.File("parkety.bmp"), Parquet.Width, Parquet.Height, Parquet.Rgb.data());
}

// GL reports 0 when no list is being recorded; the starting -1 keeps a failed query from looking
// like that.
GLint ListIndex() {
  GLint Index = -1;
  GL.glGetIntegerv(GL_LIST_INDEX, &Index);
  return Index;
}

class Room : public ResetSceneGLTest {};

// One run of the depth test: an encoder and the name that the run is reported under.
struct TDepthCase {
  const char* Name;
  std::vector<uint8_t> (*Encode)(const TTestImage&);
};

// Gives the 24-bit writer the signature that TDepthCase asks for.
std::vector<uint8_t> Encode24(const TTestImage& Image) {
  return EncodeBmp24(Image.Width, Image.Height, Image.Rgb.data());
}

class RoomImageDepths : public Room, public ::testing::WithParamInterface<TDepthCase> {};

TEST_P(RoomImageDepths, TexelsAreTheImageBottomRowFirstWithAlphaZero) {
  // Both sides are powers of two, so the texels can be compared exactly, with no scaling in
  // between.
  const TTestImage Image = MakeQuadrantImage(8, 8);
  TTempDir Dir;
  Dir.Write("image.bmp", GetParam().Encode(Image));
  TScopedWorkingDir Cwd(Dir.Path());
  GLuint Texture = 0;
  GL.glGenTextures(1, &Texture);
  LoadRoomTexture("image.bmp", Texture);

  int Width = 0, Height = 0;
  const std::vector<uint8_t> Texels = TexelsOf(Texture, 0, Width, Height);
  ASSERT_EQ(Width, 8);
  ASSERT_EQ(Height, 8);
  for (int B = 0; B < 8; ++B)
    for (int I = 0; I < 8; ++I) {
      // Texture rows start at the bottom and image rows at the top: texture row 0 is image row 7.
      const auto Expected = Image.At(I, 7 - B);
      const uint8_t* T = &Texels[(static_cast<size_t>(B) * 8 + I) * 4];
      ASSERT_EQ(T[0], Expected[0]) << B << "," << I;
      ASSERT_EQ(T[1], Expected[1]) << B << "," << I;
      ASSERT_EQ(T[2], Expected[2]) << B << "," << I;
      // The 32-bit file stores 255 in its fourth byte, so this also shows that the loader does not
      // take alpha from the file.
      ASSERT_EQ(T[3], 0) << B << "," << I;
    }
  GLint Value = 0;
  // Asks about the texture that TexelsOf left bound.
  GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &Value);
  EXPECT_EQ(Value, GL_LINEAR_MIPMAP_NEAREST);
  GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &Value);
  EXPECT_EQ(Value, GL_LINEAR);
  // The whole chain, down to 1 x 1, alpha 0 at every level.
  const std::vector<uint8_t> Smallest = TexelsOf(Texture, 3, Width, Height);
  ASSERT_EQ(Width, 1);
  EXPECT_EQ(Smallest[3], 0);
  GL.glDeleteTextures(1, &Texture);
}

// One encoder for each pixel depth; the lambda turns the case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Room, RoomImageDepths,
                         ::testing::Values(TDepthCase{"Bits24", Encode24},
                                           TDepthCase{"Bits8Palettised", EncodeBmp8Palettised},
                                           TDepthCase{"Bits32", EncodeBmp32}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Room, ImageSidesThatAreNoPowersOfTwoAreScaled) {
  const TTestImage Image = MakeQuadrantImage(12, 6);
  TTempDir Dir;
  WriteBmp24File(Dir.File("odd.bmp"), Image.Width, Image.Height, Image.Rgb.data());
  TScopedWorkingDir Cwd(Dir.Path());
  GLuint Texture = 0;
  GL.glGenTextures(1, &Texture);
  LoadRoomTexture("odd.bmp", Texture);
  int Width = 0, Height = 0;
  const std::vector<uint8_t> Texels = TexelsOf(Texture, 0, Width, Height);
  // A power of two has a single bit set, so clearing the lowest one leaves 0: 16 & 15 is 0, while
  // 12 & 11 is 8.
  EXPECT_EQ(Width & (Width - 1), 0) << Width;
  EXPECT_EQ(Height & (Height - 1), 0) << Height;
  // Scaled by the mipmap builder, which defines the whole chain, alpha 0 all the way down.
  int SmallestWidth = 0, SmallestHeight = 0;
  // Level 4 is the end of the chain for a side of 16: 16, 8, 4, 2, 1.
  const std::vector<uint8_t> Smallest = TexelsOf(Texture, 4, SmallestWidth, SmallestHeight);
  ASSERT_EQ(SmallestWidth, 1);
  EXPECT_EQ(Smallest[3], 0);
  // Bottom-left texel: the image's bottom-left quadrant; top-right: its top-right one.
  const auto BottomLeft = Image.At(0, Image.Height - 1), TopRight = Image.At(Image.Width - 1, 0);
  const uint8_t* First = &Texels[0];
  // The last four bytes are the last texel of the last row, which is the top right one.
  const uint8_t* Last = &Texels[Texels.size() - 4];
  for (int C = 0; C < 3; ++C) {
    EXPECT_NEAR(First[C], BottomLeft[C], 2);
    EXPECT_NEAR(Last[C], TopRight[C], 2);
  }
  GL.glDeleteTextures(1, &Texture);
}

TEST_F(Room, UnreadableImageRaisesTheDecodersErrorNamingTheFile) {
  TTempDir Dir;
  // The text starts with the two letters of a bitmap's signature, so the failure has to come from
  // what follows them.
  Dir.Write("broken.bmp", std::string("BM not really a bitmap"));
  TScopedWorkingDir Cwd(Dir.Path());
  for (const char* Name : {"missing.bmp", "broken.bmp"}) {
    try {
      LoadRoomTexture(Name, 0);
      // Reached only when the load returned without raising an error.
      ADD_FAILURE() << Name;
    } catch (const EOrreryError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Name), std::string::npos) << Error.what();
    }
  }
}

TEST_F(Room, BuildRecordsOneListAndDrawingLeavesTheWallpaperBound) {
  const TTestImage Wallpaper = MakeQuadrantImage(8, 8), Parquet = MakeParquetImage(8, 8);
  TTempDir Dir;
  WriteRoomImages(Dir, Wallpaper, Parquet);
  {
    // The guard's scope ends before anything is drawn, so the list is later used outside the
    // folder of images.
    TScopedWorkingDir Cwd(Dir.Path());
    BuildRoom();
  }
  ASSERT_NE(SceneResources.RoomList, 0u);
  EXPECT_TRUE(GL.glIsList(SceneResources.RoomList));
  EXPECT_NE(SceneResources.RoomTexture, 0u);
  // Recording must be closed by now, or the GL calls of this test would be added to the list.
  EXPECT_EQ(ListIndex(), 0);
  // Recording executes nothing: texturing is still off and the room's image not yet defined.
  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));

  // The images live in the list: the files are no longer needed.
  std::filesystem::remove(Dir.File("wallpaper.bmp"));
  std::filesystem::remove(Dir.File("parkety.bmp"));

  GLint DepthBefore = 0, DepthAfter = 0;
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthBefore);
  // Moves the view off the identity, so that a draw which reset the matrix instead of restoring it
  // would be noticed.
  GL.glTranslatef(3, 4, 5);
  float Before[16], After[16];
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, Before);
  DrawRoomHere();
  GL.glGetFloatv(GL_MODELVIEW_MATRIX, After);
  GL.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &DepthAfter);
  EXPECT_EQ(DepthBefore, DepthAfter);
  // Compared without tolerance: the matrix must come back unchanged, not just close.
  for (int I = 0; I < 16; ++I) EXPECT_EQ(Before[I], After[I]) << I;

  EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));
  GLint Bound = 0;
  GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &Bound);
  EXPECT_EQ(static_cast<GLuint>(Bound), SceneResources.RoomTexture);
  int Width = 0, Height = 0;
  const std::vector<uint8_t> Texels = TexelsOf(SceneResources.RoomTexture, 0, Width, Height);
  ASSERT_EQ(Width, 8);
  // Texel 0 is the bottom left one, image row 7. It is (40, 50, 210) in the wallpaper but (210,
  // 205, 40) in the parquet, so a swap of the two shows here.
  const auto BottomLeft = Wallpaper.At(0, 7);
  EXPECT_EQ(Texels[0], BottomLeft[0]);
  EXPECT_EQ(Texels[1], BottomLeft[1]);
  EXPECT_EQ(Texels[2], BottomLeft[2]);
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A draw that leaves the room out sets what drawing it would have left: the same binding,
// texturing off, the same current texture coordinate.
TEST_F(Room, LeavingTheRoomOutLeavesTheStateItsDrawLeaves) {
  TTempDir Dir;
  WriteRoomImages(Dir, MakeQuadrantImage(8, 8), MakeParquetImage(8, 8));
  {
    TScopedWorkingDir Cwd(Dir.Path());
    BuildRoom();
  }
  ASSERT_NE(SceneResources.RoomList, 0u);
  struct TState {
    GLint Bound = -1;
    bool Texturing = true;
    float TexCoord[4] = {};
  };
  // Starts from values the room's draw should not leave: no texture bound, texturing on and an odd
  // texture coordinate. A call that forgets to set one of them leaves its starting value to be
  // found.
  const auto StateAfter = [](void (*Draw)()) {
    GL.glBindTexture(GL_TEXTURE_2D, 0);
    GL.glEnable(GL_TEXTURE_2D);
    GL.glTexCoord2f(0.25f, 0.75f);
    Draw();
    TState State;
    GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &State.Bound);
    State.Texturing = GL.glIsEnabled(GL_TEXTURE_2D);
    GL.glGetFloatv(GL_CURRENT_TEXTURE_COORDS, State.TexCoord);
    return State;
  };
  // Both calls start from the same state, so the second cannot inherit a right answer from the
  // first.
  const TState Drawn = StateAfter(DrawRoomHere), Left = StateAfter(LeaveStateOfRoom);
  EXPECT_EQ(Left.Bound, Drawn.Bound);
  // Equality alone would also hold if both had left nothing bound, so the binding is checked
  // against the room's texture too.
  EXPECT_EQ(static_cast<GLuint>(Left.Bound), SceneResources.RoomTexture);
  EXPECT_EQ(Left.Texturing, Drawn.Texturing);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Left.TexCoord[I], Drawn.TexCoord[I]) << I;
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// InsideRoom works on plain numbers, so this test needs no fixture and no GL context.
TEST(RoomBox, InsideIsStrictlyWithinTheWallsFloorAndCeiling) {
  struct TCase {
    double X, Y, Z;
    bool Inside;
  };
  // The box reaches from -805 to 805 in x and y and from -305 to 1305 in z. A point on a face
  // counts as outside, while one 0.1 within it, such as x = -804.9, is inside.
  const TCase Cases[] = {{0, 0, 0, true},          {804, -804, 1304, true}, {805, 0, 0, false},
                         {0, -805, 0, false},      {0, 0, -305, false},     {0, 0, 1305, false},
                         {-804.9, 0, -304.9, true}, {900, 0, 0, false},      {0, 0, 2000, false}};
  for (const TCase& Case : Cases)
    EXPECT_EQ(InsideRoom(Case.X, Case.Y, Case.Z), Case.Inside) << Case.X << " " << Case.Y << " " << Case.Z;
}

TEST_F(Room, MissingImageClosesTheRecordingAndLeavesNoRoom) {
  // Each image is left out in turn, so the failure is met both at the one and at the other.
  for (const char* Missing : {"wallpaper.bmp", "parkety.bmp"}) {
    SCOPED_TRACE(Missing);
    const TTestImage Image = MakeQuadrantImage(8, 8);
    TTempDir Dir;
    WriteRoomImages(Dir, Image, Image);
    std::filesystem::remove(Dir.File(Missing));
    TScopedWorkingDir Cwd(Dir.Path());
    // The second round must not see anything that the first one left in the scene.
    ResetScene();
    try {
      BuildRoom();
      ADD_FAILURE() << "no error";
    } catch (const EOrreryError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Missing), std::string::npos) << Error.what();
    }
    EXPECT_EQ(ListIndex(), 0);
    // Zero means no room to draw; the draw below must cope with that and raise no GL error.
    EXPECT_EQ(SceneResources.RoomList, 0u);
    // What follows draws as usual: nothing is swallowed into a list, texturing stays off.
    DrawRoomHere();
    EXPECT_FALSE(GL.glIsEnabled(GL_TEXTURE_2D));
    GL.glEnable(GL_BLEND);
    // glIsEnabled is answered at once even while a list is being recorded, whereas glEnable would
    // only be stored. Reading true therefore proves that no recording is open.
    EXPECT_TRUE(GL.glIsEnabled(GL_BLEND));
    GL.glDisable(GL_BLEND);
    EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// Where the images land: looking from the origin at each face, every sampled point of the
// face shows the quadrant of its image that its texture coordinates name (walls and ceiling
// repeat 10 x 10, the floor 7 x 7, the image's bottom row at t = 0).
struct TFaceView {
  const char* Name;
  double Look[3], Up[3];
  int Axis;        // the face's constant world axis
  double Value;    // its world coordinate there
  bool Floor;
};

// Texture coordinates of a world point on the face, from the room's vertex table.
void FaceCoordinates(const TFaceView& Face, const double P[3], double& S, double& T) {
  // Brings the world point into the unit box, each side being 1610 long: x = -805 gives 0 and x =
  // 805 gives 1; z = -305 gives 0 and z = 1305 gives 1.
  const double U[3] = {(P[0] + 805) / 1610, (P[1] + 805) / 1610, (P[2] + 305) / 1610};
  // Axis and side make one number: the wall at y = -805 is 1 * 2 + 0 = 2, the ceiling 2 * 2 + 1 =
  // 5 and the floor 2 * 2 + 0 = 4, which takes the default.
  switch (Face.Axis * 2 + (Face.Value > 0 ? 1 : 0)) {
    case 1:  // wall x = 1
    case 0:  // wall x = 0
      // A wall tile is 1610 / 10 = 161 units wide. On the two x walls s runs against z and t
      // against y.
      S = (1 - U[2]) * 10, T = (1 - U[1]) * 10;
      break;
    case 3:  // wall y = 1
      S = U[0] * 10, T = U[2] * 10;
      break;
    case 2:  // wall y = 0
      S = U[0] * 10, T = (1 - U[2]) * 10;
      break;
    case 5:  // ceiling
      S = U[0] * 10, T = (1 - U[1]) * 10;
      break;
    default:  // floor
      // Seven repeats make a floor tile 1610 / 7 = 230 units wide.
      S = U[0] * 7, T = (1 - U[1]) * 7;
      break;
  }
}

// Works out the window position of a world point from GL's current matrices. The modelview must
// hold the view alone, without the room's placement, because P is already in world units. Returns
// false when the point is behind the eye or too near the window's border to be read.
bool Project(const double P[3], double& WinX, double& WinY) {
  double M[16], Proj[16];
  GL.glGetDoublev(GL_MODELVIEW_MATRIX, M);
  GL.glGetDoublev(GL_PROJECTION_MATRIX, Proj);
  double Eye[4], Clip[4];
  // GL matrices are stored by columns: M[R], M[4 + R] and M[8 + R] multiply x, y and z, and M[12 +
  // R] is the translation.
  for (int R = 0; R < 4; ++R) Eye[R] = M[R] * P[0] + M[4 + R] * P[1] + M[8 + R] * P[2] + M[12 + R];
  for (int R = 0; R < 4; ++R)
    Clip[R] = Proj[R] * Eye[0] + Proj[4 + R] * Eye[1] + Proj[8 + R] * Eye[2] + Proj[12 + R] * Eye[3];
  // Checked before the division: points with w at or below 0 are not in front of the eye, and
  // dividing would mirror them into the picture.
  if (Clip[3] <= 0) return false;
  // From -1..1 to pixels, for a viewport that covers the whole drawable: 0 becomes 256 of 512.
  WinX = (Clip[0] / Clip[3] * 0.5 + 0.5) * ContextSize;
  WinY = (Clip[1] / Clip[3] * 0.5 + 0.5) * ContextSize;
  return WinX > 2 && WinY > 2 && WinX < ContextSize - 2 && WinY < ContextSize - 2;
}

TEST_F(Room, EachFaceShowsItsImageTiledTheRightWayRound) {
  const TTestImage Wallpaper = MakeQuadrantImage(8, 8), Parquet = MakeParquetImage(8, 8);
  TTempDir Dir;
  WriteRoomImages(Dir, Wallpaper, Parquet);
  {
    TScopedWorkingDir Cwd(Dir.Path());
    BuildRoom();
  }
  // Without lighting and with a white colour, the modulating texture environment shows the texels'
  // own colours.
  GL.glDisable(GL_LIGHTING);
  GL.glColor3f(1, 1, 1);
  // Walls are viewed with z up. For the ceiling and the floor z is the viewing direction itself,
  // and gluLookAt needs an up vector that is not parallel to it, so y is used.
  const TFaceView Faces[] = {
      {"WallX1", {1, 0, 0}, {0, 0, 1}, 0, 805, false},  {"WallX0", {-1, 0, 0}, {0, 0, 1}, 0, -805, false},
      {"WallY1", {0, 1, 0}, {0, 0, 1}, 1, 805, false},  {"WallY0", {0, -1, 0}, {0, 0, 1}, 1, -805, false},
      {"Ceiling", {0, 0, 1}, {0, 1, 0}, 2, 1305, false}, {"Floor", {0, 0, -1}, {0, 1, 0}, 2, -305, true},
  };
  for (const TFaceView& Face : Faces) {
    SCOPED_TRACE(Face.Name);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // gluLookAt multiplies onto the current matrix, so the previous face's view has to be cleared
    // first.
    GL.glLoadIdentity();
    GL.gluLookAt(0, 0, 0, Face.Look[0], Face.Look[1], Face.Look[2], Face.Up[0], Face.Up[1], Face.Up[2]);
    DrawRoomHere();
    const TTestImage& Image = Face.Floor ? Parquet : Wallpaper;
    int Checked = 0;
    for (double A = -700; A <= 700; A += 37)
      for (double B = -300; B <= 1300; B += 37) {
        double P[3];
        // The two axes that span the face: for axis 1 they are 2 and 0.
        const int Other1 = (Face.Axis + 1) % 3, Other2 = (Face.Axis + 2) % 3;
        P[Face.Axis] = Face.Value;
        // Height takes B, whose range fits z. For the floor and the ceiling neither axis is z, so
        // A goes to x and B to y.
        P[Other1] = Other1 == 2 ? B : A;
        P[Other2] = Other2 == 2 ? B : (Other1 == 2 ? A : B);
        // Keeps samples 5 units or more away from the neighbouring faces. It also drops the B
        // values beyond 800 where B stands for y.
        auto Inside = [&](int Axis) { return Axis == 2 ? P[2] > -300 && P[2] < 1300 : std::fabs(P[Axis]) < 800; };
        if (!Inside(Other1) || !Inside(Other2)) continue;
        double S = 0, T = 0, X = 0, Y = 0;
        FaceCoordinates(Face, P, S, T);
        // The position within one tile, the whole repeats taken off: 3.7 becomes 0.7.
        const double FracS = S - std::floor(S), FracT = T - std::floor(T);
        // Skips samples near the edges of a tile or a quadrant, where linear filtering mixes two
        // colours. In an 8-texel image that starts half a texel from the edge, at 1/16 = 0.0625;
        // 0.12 leaves some room.
        auto NearEdge = [](double F) { return std::fabs(F - 0.5) < 0.12 || F < 0.12 || F > 0.88; };
        if (NearEdge(FracS) || NearEdge(FracT) || !Project(P, X, Y)) continue;
        // t counts up from the image's bottom row.
        const auto Expected = Image.At(FracS < 0.5 ? 0 : Image.Width - 1, FracT < 0.5 ? Image.Height - 1 : 0);
        const TColor Seen = ReadPixel(static_cast<int>(X), static_cast<int>(Y));
        const TColor Want{Expected[0] / 255.0f, Expected[1] / 255.0f, Expected[2] / 255.0f};
        // 0.08 is about 20 steps of 255, while two quadrants of one image differ by at least 150
        // in some channel, so a turned or mirrored image cannot pass.
        ASSERT_LT(MaxDifference(Seen, Want), 0.08f) << "at " << P[0] << "," << P[1] << "," << P[2];
        ++Checked;
      }
    // Many samples are skipped above; this makes sure that enough were left for the face to count
    // as tested.
    EXPECT_GT(Checked, 20);
  }
}

}  // namespace
