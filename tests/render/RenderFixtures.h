// Helpers shared by the render tests: the shipped shaders on the test context, pixel
// read-back, small textures and room images, and a clean GL state and scene between tests.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/writers/ThreeDSWriter.h"
#include "scene/FrameView.h"
#include "scene/Matrix4.h"
#include "tests/support/TestSupport.h"

// The drawable of the GLTest context.
constexpr int ContextSize = 512;

// The folder that holds the twelve shader sources of the project.
std::string ShippedShaderDir();

// Copies the twelve shipped shader sources into Dir.
void CopyShippedShaderSources(const TTempDir& Dir);
// Builds the six programs from the shipped sources into SceneResources.
void LoadShippedShaders();
// The same with some sources replaced: (file name, text) pairs. The compiler's complaints
// about them are kept off standard error.
void LoadShippedShadersWith(const std::vector<std::pair<std::string, std::string>>& Replaced);

struct TColor {
  float R = 0, G = 0, B = 0;
};
// The read buffer's (the back buffer's) pixel at window coordinates (X, Y), 0 to 1.
TColor ReadPixel(int X, int Y);
// The lower-left Width x Height pixels of the back buffer, RGB bytes, bottom row first.
std::vector<uint8_t> ReadPixels(int Width, int Height);
float MaxDifference(const TColor& A, const TColor& B);

// A Width x Height RGBA texture of one colour (bytes), linear filters, bound afterwards.
GLuint MakeSolidTexture(uint8_t R, uint8_t G, uint8_t B, uint8_t A, int Size = 4);

// GL state as start-up leaves it for the passes (SetFixedGLState over the drawable), and
// whatever an earlier test may have changed put back: program 0, unit 0 active, blending,
// 2D and cube-map texturing and coordinate generation off, white colour, default normal,
// texture coordinate and specular, emission and shininess.
void ResetToStartupState();

// Pixel rows top row first, red, green, blue.
struct TTestImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
  std::array<uint8_t, 3> At(int X, int Y) const;
};
TTestImage MakeQuadrantImage(int Width, int Height);  // four colours, one per quadrant

// BMP files of other depths than 24 bits, for the room loader.
std::vector<uint8_t> EncodeBmp8Palettised(const TTestImage& Image);
std::vector<uint8_t> EncodeBmp32(const TTestImage& Image);

// A UV sphere as a 3DS mesh. Centre and radius are given in the loaded model's axes (the
// loader turns the file's (x, y, z) into (x, z, -y)); faces wind counter-clockwise seen from
// outside. With texture coordinates when WithTexCoords.
T3DSMeshData SphereMesh(const std::string& Name, const std::array<float, 3>& Centre, float Radius,
                        int Slices, int Stacks, bool WithTexCoords);
// Writes a model of one mesh with one material (untextured when TextureFile is empty).
void WriteSphereModel(const std::string& Path, const T3DSMeshData& Mesh,
                      const std::array<uint8_t, 3>& Diffuse, const std::string& TextureFile = "");

// A test on a scene reset to how the process starts (ResetScene) and GL state as start-up
// leaves it for the passes (ResetToStartupState), with nothing built: no render targets, no
// programs, no models and no room unless the test makes them. The scene is reset again
// afterwards.
class ResetSceneGLTest : public GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A test on the scene from its start: the scene reset (ResetScene), the start-up GL state and
// render targets for the test's drawable, and the shipped programs built; no models and no
// room unless the test loads them. The scene is reset again afterwards.
class SceneGLTest : public ResetSceneGLTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The desktop backend's draws under the current modelview matrix, as tests set up views with
// GL's own calls: the modelview matrix is read back and the placement multiplied onto it.
TMatrix4 CurrentModelView();
void DrawRoomHere();
void DrawTableHere();
void DrawTeapot1Here();
void DrawTeapot2Here();

// The next frame of the scene as it stands, for the test's drawable: the front end steps
// SceneMotion by one frame (NextFrame) and describes it.
TFrameView NextTestFrame();
