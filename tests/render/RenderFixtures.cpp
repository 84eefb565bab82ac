/*
 * Sets the render tests up and reads their results back, through the same scene and shader code
 * that the program draws with. The fixtures layer on each other: the context first, then plain GL
 * state and an empty scene, then start-up state and shaders. The draw helpers take the view from
 * GL's modelview matrix, multiply a placement onto it and hand the product to the backend. Test
 * images are kept top row first, while BMP files and GL read-backs start at the bottom row.
 * Everything works on the current GL context and on the shared SceneResources and SceneMotion.
 */
#include "tests/render/RenderFixtures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "assets/writers/LittleEndian.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Room.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/Shaders.h"
#include "scene/FrameBuilder.h"
#include "scene/Placements.h"

std::string ShippedShaderDir() { return std::string(ORRERY_SOURCE_DIR) + "/shaders"; }

void CopyShippedShaderSources(const TTempDir& Dir) {
  // Each program has one vertex and one fragment source. copy_file throws when the target exists,
  // so Dir must not hold a file of these names yet.
  for (int K = 0; K < ShaderProgramCount; ++K)
    for (const char* Name : {VertexShaderFiles[K], FragmentShaderFiles[K]})
      std::filesystem::copy_file(ShippedShaderDir() + "/" + Name, Dir.File(Name));
}

void LoadShippedShaders() {
  // LoadShaders takes no folder, so the working directory is switched for the length of the call.
  TScopedWorkingDir Cwd(ShippedShaderDir());
  LoadShaders();
}

void LoadShippedShadersWith(const std::vector<std::pair<std::string, std::string>>& Replaced) {
  TTempDir Dir;
  CopyShippedShaderSources(Dir);
  // The replacements go in after the copy: the other way round, copy_file would meet an existing
  // file and throw.
  for (const auto& [Name, Text] : Replaced) Dir.Write(Name, Text);
  // Declared after Dir, so it is destroyed first: the folder stops being the working directory
  // before Dir itself goes.
  TScopedWorkingDir Cwd(Dir.Path());
  testing::internal::CaptureStderr();
  LoadShaders();
  // Ends the capture; the captured text is dropped on purpose.
  testing::internal::GetCapturedStderr();
}

TColor ReadPixel(int X, int Y) {
  GL.glFinish();
  // Rows are packed without padding. At the default alignment of 4, a row of 5 RGB pixels would
  // take 16 bytes instead of 15 and ReadPixels would overrun its buffer.
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  uint8_t Rgb[3] = {};
  GL.glReadPixels(X, Y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, Rgb);
  return {Rgb[0] / 255.0f, Rgb[1] / 255.0f, Rgb[2] / 255.0f};
}

std::vector<uint8_t> ReadPixels(int Width, int Height) {
  GL.glFinish();
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> Rgb(static_cast<size_t>(Width) * Height * 3);
  GL.glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, Rgb.data());
  return Rgb;
}

float MaxDifference(const TColor& A, const TColor& B) {
  // The largest gap in one channel, not a sum: (1, 0.5, 0) against (0.9, 0.5, 0.3) gives 0.3.
  return std::max({std::fabs(A.R - B.R), std::fabs(A.G - B.G), std::fabs(A.B - B.B)});
}

GLuint MakeSolidTexture(uint8_t R, uint8_t G, uint8_t B, uint8_t A, int Size) {
  std::vector<uint8_t> Texels(static_cast<size_t>(Size) * Size * 4);
  for (size_t I = 0; I < Texels.size(); I += 4) {
    Texels[I] = R;
    Texels[I + 1] = G;
    Texels[I + 2] = B;
    Texels[I + 3] = A;
  }
  GLuint Name = 0;
  GL.glGenTextures(1, &Name);
  GL.glBindTexture(GL_TEXTURE_2D, Name);
  // Only level 0 is defined below. The default minifying filter wants mipmaps, and without them
  // the texture would be incomplete and not be applied.
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  Texels.data());
  // The caller owns the name and has to delete it.
  return Name;
}

void ResetToStartupState() {
  UseProgram(0);
  // Texture enables and coordinate generation belong to the active unit, so unit 0 is selected
  // before they are switched off.
  GL.glActiveTexture(GL_TEXTURE0);
  GL.glDisable(GL_BLEND);
  GL.glDisable(GL_TEXTURE_2D);
  GL.glDisable(GL_TEXTURE_CUBE_MAP);
  GL.glDisable(GL_TEXTURE_GEN_S);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_R);
  GL.glColor3f(1, 1, 1);
  GL.glNormal3f(0, 0, 1);
  GL.glTexCoord2f(0, 0);
  const float Black[4] = {0, 0, 0, 0};
  GL.glMaterialfv(GL_FRONT, GL_SPECULAR, Black);
  GL.glMaterialfv(GL_FRONT, GL_EMISSION, Black);
  const float NoShine = 0;
  GL.glMaterialfv(GL_FRONT, GL_SHININESS, &NoShine);
  SetFixedGLState(ContextSize, ContextSize);
}

std::array<uint8_t, 3> TTestImage::At(int X, int Y) const {
  // X and Y must lie inside the image; nothing checks them. In an image 8 wide, (2, 1) starts at
  // byte (8 + 2) * 3 = 30.
  const size_t I = (static_cast<size_t>(Y) * Width + X) * 3;
  return {Rgb[I], Rgb[I + 1], Rgb[I + 2]};
}

TTestImage MakeQuadrantImage(int Width, int Height) {
  TTestImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.Rgb.resize(static_cast<size_t>(Width) * Height * 3);
  // Top-left red, top-right green, bottom-left blue, bottom-right yellow.
  const uint8_t Colors[4][3] = {{220, 30, 40}, {30, 200, 60}, {40, 50, 210}, {230, 220, 20}};
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      // The lower half adds 2 and the right half adds 1: in an 8 x 8 image (5, 6) gives 2 + 1 = 3,
      // yellow. With an odd side the middle row or column falls to the bottom or right.
      const int Q = (Y >= Height / 2 ? 2 : 0) + (X >= Width / 2 ? 1 : 0);
      std::copy(Colors[Q], Colors[Q] + 3, Image.Rgb.begin() + (static_cast<size_t>(Y) * Width + X) * 3);
    }
  return Image;
}

namespace {

// The 14-byte file header and the 40-byte info header, 54 bytes together; the caller appends the
// palette and then the pixels, in exactly the sizes given here.
std::vector<uint8_t> BmpHeaders(const TTestImage& Image, int Bits, uint32_t PaletteBytes,
                                uint32_t PixelBytes) {
  std::vector<uint8_t> B;
  B.push_back('B');
  B.push_back('M');
  AppendLittle32(B, 54 + PaletteBytes + PixelBytes);
  AppendLittle32(B, 0);
  AppendLittle32(B, 54 + PaletteBytes);
  AppendLittle32(B, 40);
  AppendLittle32(B, static_cast<uint32_t>(Image.Width));
  // A positive height means bottom row first, which is why both encoders walk Y downwards.
  AppendLittle32(B, static_cast<uint32_t>(Image.Height));
  AppendLittle16(B, 1);
  AppendLittle16(B, static_cast<uint16_t>(Bits));
  AppendLittle32(B, 0);  // no compression
  AppendLittle32(B, PixelBytes);
  AppendLittle32(B, 2835);
  AppendLittle32(B, 2835);
  // Colours in the palette at 4 bytes each: 1024 / 4 = 256.
  AppendLittle32(B, Bits == 8 ? PaletteBytes / 4 : 0);
  AppendLittle32(B, 0);
  return B;
}

}  // namespace

std::vector<uint8_t> EncodeBmp8Palettised(const TTestImage& Image) {
  std::map<std::array<uint8_t, 3>, uint8_t> Palette;
  for (int Y = 0; Y < Image.Height; ++Y)
    for (int X = 0; X < Image.Width; ++X) {
      auto C = Image.At(X, Y);
      // Colours are numbered in the order they are met, from 0. An index is one byte, so the image
      // may hold at most 256 different colours.
      if (!Palette.count(C)) Palette.emplace(C, static_cast<uint8_t>(Palette.size()));
    }
  // BMP rows are padded to a multiple of 4 bytes: a width of 6 gives (6 + 3) & ~3 = 8.
  const uint32_t Stride = (static_cast<uint32_t>(Image.Width) + 3) & ~3u;
  std::vector<uint8_t> B = BmpHeaders(Image, 8, 256 * 4, Stride * Image.Height);
  // All 256 entries are written, since the headers announce that many; unused ones stay black.
  std::vector<std::array<uint8_t, 3>> Entries(256);
  for (const auto& [C, I] : Palette) Entries[I] = C;
  for (const auto& C : Entries) {
    // BMP stores blue, green, red, then a reserved byte.
    B.push_back(C[2]);
    B.push_back(C[1]);
    B.push_back(C[0]);
    B.push_back(0);
  }
  for (int Y = Image.Height - 1; Y >= 0; --Y) {
    for (int X = 0; X < Image.Width; ++X) B.push_back(Palette.at(Image.At(X, Y)));
    for (uint32_t P = Image.Width; P < Stride; ++P) B.push_back(0);
  }
  return B;
}

std::vector<uint8_t> EncodeBmp32(const TTestImage& Image) {
  // Four bytes a pixel keep every row a multiple of 4, so no padding is needed.
  std::vector<uint8_t> B = BmpHeaders(Image, 32, 0, 4u * Image.Width * Image.Height);
  for (int Y = Image.Height - 1; Y >= 0; --Y)
    for (int X = 0; X < Image.Width; ++X) {
      auto C = Image.At(X, Y);
      B.push_back(C[2]);
      B.push_back(C[1]);
      B.push_back(C[0]);
      B.push_back(255);
    }
  return B;
}

// ---- models and frames ----

#include "assets/writers/ThreeDSWriter.h"

T3DSMeshData SphereMesh(const std::string& Name, const std::array<float, 3>& Centre, float Radius,
                        int Slices, int Stacks, bool WithTexCoords) {
  T3DSMeshData Mesh;
  Mesh.Name = Name;
  const double Pi = 3.14159265358979323846;
  for (int J = 0; J <= Stacks; ++J) {
    const double Latitude = Pi * J / Stacks - Pi / 2;  // south pole first
    for (int I = 0; I <= Slices; ++I) {
      const double Longitude = 2 * Pi * I / Slices;
      // Loaded axes: y is the pole. File axes: loaded (x, y, z) came from file (x, -z, y).
      const double X = Radius * std::cos(Latitude) * std::cos(Longitude);
      const double Y = Radius * std::sin(Latitude);
      const double Z = -Radius * std::cos(Latitude) * std::sin(Longitude);
      const std::array<float, 3> Loaded = {static_cast<float>(Centre[0] + X),
                                           static_cast<float>(Centre[1] + Y),
                                           static_cast<float>(Centre[2] + Z)};
      Mesh.Vertices.push_back({Loaded[0], -Loaded[2], Loaded[1]});
      if (WithTexCoords)
        Mesh.TexCoords.push_back({static_cast<float>(I) / Slices, static_cast<float>(J) / Stacks});
    }
  }
  // Vertices lie ring by ring, Slices + 1 to a ring: with 4 slices, (1, 2) is 2 * 5 + 1 = 11.
  // Indices are 16 bits wide, so (Slices + 1) * (Stacks + 1) must not exceed 65536.
  auto Index = [&](int I, int J) { return static_cast<uint16_t>(J * (Slices + 1) + I); };
  for (int J = 0; J < Stacks; ++J)
    for (int I = 0; I < Slices; ++I) {
      // Longitude grows from +x towards -z (loaded): counter-clockwise seen from outside
      // when the upper ring follows the lower one.
      Mesh.Faces.push_back({Index(I, J), Index(I + 1, J), Index(I + 1, J + 1)});
      Mesh.Faces.push_back({Index(I, J), Index(I + 1, J + 1), Index(I, J + 1)});
    }
  return Mesh;
}

void WriteSphereModel(const std::string& Path, const T3DSMeshData& Mesh,
                      const std::array<uint8_t, 3>& Diffuse, const std::string& TextureFile) {
  T3DSFileData File;
  T3DSMaterialData Material;
  Material.Name = Mesh.Name + "Material";
  Material.Ambient = Diffuse;
  Material.Diffuse = Diffuse;
  Material.Specular = {0, 0, 0};
  Material.ShininessPercent = 50;
  Material.TextureFile = TextureFile;
  File.Materials.push_back(Material);
  T3DSMeshData Copy = Mesh;
  // The mesh finds its material by name, so the name is set on a copy and the caller's mesh stays
  // as it was.
  Copy.Material = Material.Name;
  File.Meshes.push_back(Copy);
  Write3DSFile(Path, File);
}

void ResetSceneGLTest::SetUp() {
  // The base comes first because the resets below issue GL calls.
  GLTest::SetUp();
  ResetToStartupState();
  ResetScene();
}

void ResetSceneGLTest::TearDown() { ResetScene(); }

void SceneGLTest::SetUp() {
  ResetSceneGLTest::SetUp();
  SetStartupGLState(ContextSize, ContextSize);
  // The programs go into SceneResources, so they are built after the scene has been reset.
  LoadShippedShaders();
}

void SceneGLTest::TearDown() {
  ResetSceneGLTest::TearDown();
  ResetToStartupState();
}

TMatrix4 CurrentModelView() {
  TMatrix4 M;
  // GL writes the matrix column by column, so the translation is in elements 12 to 14.
  GL.glGetDoublev(GL_MODELVIEW_MATRIX, M.M.data());
  return M;
}

namespace {

void DrawSlotHere(int Slot, const TMatrix4& Placement) {
  TModelDraw Draw;
  Draw.Slot = Slot;
  // The placement stands on the right, so it acts on the model first and the view after it.
  Draw.ModelView = CurrentModelView() * Placement;
  DrawModelView(Draw);
}

}  // namespace

void DrawRoomHere() { DrawRoom(CurrentModelView() * RoomModel()); }
void DrawTableHere() { DrawSlotHere(TableSlot, TableModel()); }
// Both teapots draw the same slot; only the placement, taken from the current SceneMotion, tells
// them apart.
void DrawTeapot1Here() { DrawSlotHere(TeapotSlot, Teapot1Model(SceneMotion.Planets)); }
void DrawTeapot2Here() { DrawSlotHere(TeapotSlot, Teapot2Model(SceneMotion.Planets)); }

TFrameView NextTestFrame() {
  return NextFrame(SceneMotion, SceneResources.Bounds, ContextSize, ContextSize, SceneResources.Projection);
}
