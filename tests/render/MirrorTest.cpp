// The mirror teapot reflects the right part of its surroundings: an environment whose colour
// encodes the world direction it lies in, captured by the cube-map pass, seen on a mirror
// sphere from several cameras, shows at every pixel the colour of the direction that pixel
// reflects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/BloomPass.h"
#include "scene/Camera.h"
#include "render/gl1/CubeMapPass.h"
#include "render/gl1/Frame.h"
#include "render/gl1/RenderTargets.h"
#include "render/gl1/Room.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/ModelDraw.h"
#include "tests/render/RenderFixtures.h"

namespace {

using TVec = std::array<double, 3>;

TVec Add(TVec A, TVec B) { return {A[0] + B[0], A[1] + B[1], A[2] + B[2]}; }
TVec Sub(TVec A, TVec B) { return {A[0] - B[0], A[1] - B[1], A[2] - B[2]}; }
TVec Mul(TVec A, double K) { return {A[0] * K, A[1] * K, A[2] * K}; }
double Dot(TVec A, TVec B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; }
TVec Cross(TVec A, TVec B) {
  return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}
TVec Normalize(TVec A) { return Mul(A, 1 / std::sqrt(Dot(A, A))); }

const TVec Capture = {120, 0, -40};  // where the cube-map pass captures from
// The sphere stands in for the teapot: placed by DrawTeapot1 at the world origin, by
// DrawTeapot2 at (-20, -40, 40). Loaded centre (-80, 40, 0), radius 16, scaled by 1.5.
const TVec MirrorCentre = {0, 0, 0};
const TVec SecondCentre = {-20, -40, 40};
const double SphereRadius = 24;
const double EnvironmentHalf = 900;  // the environment box around the capture point

// The colour of the environment in world direction D from the capture point.
TVec DirectionColour(TVec D) { return Add({0.5, 0.5, 0.5}, Mul(Normalize(D), 0.5)); }

// Each cube face is a 60-degree view squeezed onto the face, so the texel that a lookup
// direction reaches shows the direction with its two minor components scaled by tan 30.
TVec SqueezedDirection(TVec D) {
  int Major = 0;
  for (int A = 1; A < 3; ++A)
    if (std::fabs(D[A]) > std::fabs(D[Major])) Major = A;
  TVec S = Mul(D, std::tan(3.14159265358979323846 / 6));
  S[Major] = D[Major];
  return S;
}

// Six faces of a box around the capture point, each with a texture whose texels carry the
// colour of their direction and alpha 0, so the scene program shows them as they are.
GLuint RecordEnvironmentList(std::vector<GLuint>& Textures) {
  const int N = 64;
  const GLuint List = GL.glGenLists(1);
  GL.glNewList(List, GL_COMPILE);
  // Like the room's own list: texturing on for its faces, off again after them.
  GL.glEnable(GL_TEXTURE_2D);
  for (int Axis = 0; Axis < 3; ++Axis)
    for (int Sign : {1, -1}) {
      const int B = (Axis + 1) % 3, C = (Axis + 2) % 3;
      std::vector<uint8_t> Texels(N * N * 4);
      for (int J = 0; J < N; ++J)
        for (int I = 0; I < N; ++I) {
          TVec D{};
          D[Axis] = Sign;
          D[B] = (I + 0.5) / N * 2 - 1;
          D[C] = (J + 0.5) / N * 2 - 1;
          const TVec Colour = DirectionColour(D);
          uint8_t* T = &Texels[(J * N + I) * 4];
          for (int K = 0; K < 3; ++K) T[K] = static_cast<uint8_t>(std::lround(Colour[K] * 255));
          T[3] = 0;
        }
      GLuint Texture = 0;
      GL.glGenTextures(1, &Texture);
      Textures.push_back(Texture);
      GL.glBindTexture(GL_TEXTURE_2D, Texture);
      GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, N, N, 0, GL_RGBA, GL_UNSIGNED_BYTE, Texels.data());
      GL.glBegin(GL_QUADS);
      for (int Corner = 0; Corner < 4; ++Corner) {
        const double U = (Corner == 1 || Corner == 2) ? 1 : 0, V = Corner >= 2 ? 1 : 0;
        TVec P = Capture;
        P[Axis] += Sign * EnvironmentHalf;
        P[B] += (U * 2 - 1) * EnvironmentHalf;
        P[C] += (V * 2 - 1) * EnvironmentHalf;
        // DrawRoom places its list with translate (-805, -805, -305) and scale 1610.
        GL.glTexCoord2f(static_cast<float>(U), static_cast<float>(V));
        GL.glVertex3f(static_cast<float>((P[0] + 805) / 1610), static_cast<float>((P[1] + 805) / 1610),
                      static_cast<float>((P[2] + 305) / 1610));
      }
      GL.glEnd();
    }
  GL.glDisable(GL_TEXTURE_2D);
  GL.glEndList();
  return List;
}

struct TCamera {
  double Azimuth, Elevation;
};

// Six cameras at distance 200 round the mirror, between them seeing every side of it.
const TCamera Cameras[] = {{0.3, 0.4}, {2.0, -0.5}, {3.5, 1.0}, {5.0, 0.1}, {1.0, -1.2}, {4.2, -0.2}};

// Puts the scene's camera at Camera and returns the eye position (EyePos as UpdateEye sets it).
TVec AimCamera(const TCamera& Camera) {
  SceneMotion.CameraDistance = 200;
  SceneMotion.CameraAzimuth = Camera.Azimuth;
  SceneMotion.CameraElevation = Camera.Elevation;
  const TEyePos Eye = UpdateEye(SceneMotion);
  return {Eye.X, Eye.Y, Eye.Z};
}

// The world direction the mirror sphere reflects the camera's ray through the normalised
// screen point (Nx, Ny) into; none where the ray misses the sphere, where the second teapot
// stands in front of it, or near the rim, where the reflection turns too fast to sample.
std::optional<TVec> MirrorReflection(const TVec& EyeAt, double Nx, double Ny) {
  // The camera's rays, as gluLookAt and the 60-degree projection set them.
  const TVec Forward = Normalize(Mul(EyeAt, -1));
  const TVec Side = Normalize(Cross(Forward, {0, 0, 1}));
  const TVec Up = Cross(Side, Forward);
  const double Tan30 = std::tan(3.14159265358979323846 / 6);
  const TVec Ray = Normalize(Add(Forward, Add(Mul(Side, Nx * Tan30), Mul(Up, Ny * Tan30))));
  const TVec ToCentre = Sub(EyeAt, MirrorCentre);
  const double B = Dot(Ray, ToCentre), C = Dot(ToCentre, ToCentre) - SphereRadius * SphereRadius;
  if (B * B - C <= 0) return std::nullopt;
  const double Distance = -B - std::sqrt(B * B - C);
  const TVec ToSecondFromEye = Sub(EyeAt, SecondCentre);
  const double B2 = Dot(Ray, ToSecondFromEye);
  const double C2 = Dot(ToSecondFromEye, ToSecondFromEye) - std::pow(SphereRadius + 2, 2);
  if (B2 * B2 - C2 > 0 && -B2 - std::sqrt(B2 * B2 - C2) < Distance) return std::nullopt;
  const TVec Normal = Normalize(Sub(Add(EyeAt, Mul(Ray, Distance)), MirrorCentre));
  if (-Dot(Ray, Normal) < 0.4) return std::nullopt;
  return Sub(Ray, Mul(Normal, 2 * Dot(Ray, Normal)));
}

class Mirror : public SceneGLTest {
 protected:
  // Both teapots become a fine sphere: the mirror's reflection can then be traced exactly.
  void LoadMirrorSphere() {
    TTempDir Dir;
    WriteSphereModel(Dir.File("teapot.3ds"), SphereMesh("Mirror", {-80, 40, 0}, 16, 96, 48, false),
                     {200, 200, 200});
    auto& Teapot = SceneResources.Models[12];
    if (Teapot) ReleaseModelPictures(*Teapot);
    Teapot = std::make_unique<T3DModel>();
    ASSERT_TRUE(Teapot->LoadFromFile(Dir.File("teapot.3ds")));
    // The sphere stands still: the teapots' spin follows the planets.
    SceneMotion.Planets.PlanetsRunning = false;
  }
  void TearDown() override {
    if (SceneResources.RoomList) GL.glDeleteLists(SceneResources.RoomList, 1);
    if (!Textures.empty()) GL.glDeleteTextures(static_cast<GLsizei>(Textures.size()), Textures.data());
    SceneGLTest::TearDown();
  }
  std::vector<GLuint> Textures;
};

// The environment stands in for the room; whole frames of the program show it in the mirror.
TEST_F(Mirror, EachPixelShowsTheColourOfTheDirectionItReflects) {
  ASSERT_NO_FATAL_FAILURE(LoadMirrorSphere());
  SceneResources.RoomList = RecordEnvironmentList(Textures);
  // A glow that comes out of its last blur black: the overlay adds nothing, so the faces hold
  // the environment alone.
  LoadShippedShadersWith({{"vertical_bloom.frag", "void main() { gl_FragColor = vec4(0.0); }\n"}});

  int Covered[3][2] = {}, Checked = 0, Wrong = 0;
  std::ostringstream Examples;
  for (const TCamera& Camera : Cameras) {
    const TVec EyeAt = AimCamera(Camera);
    RenderNextFrame(ContextSize, ContextSize);  // the tour stands still in the first frames
    const std::vector<uint8_t> Image = ReadPixels(ContextSize, ContextSize);

    for (int Y = 0; Y < ContextSize; Y += 2)
      for (int X = 0; X < ContextSize; X += 2) {
        const auto Mirrored =
            MirrorReflection(EyeAt, (X + 0.5) / ContextSize * 2 - 1, (Y + 0.5) / ContextSize * 2 - 1);
        if (!Mirrored) continue;
        const TVec Reflected = *Mirrored;
        // The texel this direction reaches shows the squeezed direction from the capture
        // point; where the second teapot lies there, it shows that teapot.
        const TVec Shown = Normalize(SqueezedDirection(Reflected));
        const TVec ToSecond = Sub(SecondCentre, Capture);
        const double Along = Dot(ToSecond, Shown);
        if (Along > 0 && Dot(ToSecond, ToSecond) - Along * Along < std::pow(SphereRadius + 12, 2)) continue;
        // Near a cube edge a texel blends two faces.
        std::array<double, 3> Size = {std::fabs(Reflected[0]), std::fabs(Reflected[1]), std::fabs(Reflected[2])};
        std::sort(Size.begin(), Size.end());
        if (Size[2] - Size[1] < 0.15) continue;

        const TVec Want = DirectionColour(Shown);
        const uint8_t* Seen = &Image[(static_cast<size_t>(Y) * ContextSize + X) * 3];
        double Error = 0;
        for (int K = 0; K < 3; ++K) Error = std::max(Error, std::fabs(Seen[K] / 255.0 - Want[K]));
        ++Checked;
        if (Error > 0.12) {
          if (++Wrong <= 5)
            Examples << "\npixel " << X << "," << Y << " reflects (" << Reflected[0] << ", "
                          << Reflected[1] << ", " << Reflected[2] << "): seen " << int(Seen[0]) << ","
                          << int(Seen[1]) << "," << int(Seen[2]) << " want " << Want[0] * 255 << ","
                          << Want[1] * 255 << "," << Want[2] * 255;
          continue;
        }
        int Major = 0;
        for (int A = 1; A < 3; ++A)
          if (std::fabs(Reflected[A]) > std::fabs(Reflected[Major])) Major = A;
        ++Covered[Major][Reflected[Major] > 0 ? 0 : 1];
      }
  }
  EXPECT_GT(Checked, 2000);
  // A few pixels may fall where the tessellated sphere's normals differ most from the true ones.
  EXPECT_LE(Wrong, Checked / 200) << Wrong << " of " << Checked << Examples.str();
  const char* Names[3][2] = {{"+x", "-x"}, {"+y", "-y"}, {"+z", "-z"}};
  for (int A = 0; A < 3; ++A)
    for (int S = 0; S < 2; ++S) EXPECT_GE(Covered[A][S], 30) << Names[A][S];
}

// In the glow source the mirror gives only the light it reflects: it glows where its
// reflection shows the sun, as the cube map shows it from the capture point, and nowhere
// else, however bright the rest of its surroundings. The cube map is the previous frame's
// capture; here every face is one pale colour.
TEST_F(Mirror, GlowsWhereItReflectsTheSunAndNowhereElse) {
  ASSERT_NO_FATAL_FAILURE(LoadMirrorSphere());
  std::vector<uint8_t> Face(static_cast<size_t>(CubeFaceSize) * CubeFaceSize * 3, 240);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, SceneResources.CubeMapTexture);
  for (GLenum Target : CubeFaceTargets)
    GL.glTexSubImage2D(Target, 0, 0, 0, CubeFaceSize, CubeFaceSize, GL_RGB, GL_UNSIGNED_BYTE, Face.data());
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  const TVec SunFromCapture = Sub({0, 0, 0}, Capture);
  const double SunRadius = 15;
  int SunPixels = 0, Wrong = 0, Checked = 0;
  std::ostringstream Examples;
  for (const TCamera& Camera : Cameras) {
    const TVec EyeAt = AimCamera(Camera);
    BloomPass(NextTestFrame());
    std::vector<uint8_t> Source(static_cast<size_t>(BloomTextureSize) * BloomTextureSize * 3);
    GL.glBindTexture(GL_TEXTURE_2D, SceneResources.SceneTexture);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, Source.data());
    for (int Y = 0; Y < BloomTextureSize; ++Y)
      for (int X = 0; X < BloomTextureSize; ++X) {
        const auto Reflected = MirrorReflection(EyeAt, (X + 0.5) / BloomTextureSize * 2 - 1,
                                                (Y + 0.5) / BloomTextureSize * 2 - 1);
        if (!Reflected) continue;
        // How far the reflected ray from the capture point passes from the sun's centre;
        // pixels near the sun's rim may go either way.
        const TVec W = Normalize(*Reflected);
        const double Along = Dot(SunFromCapture, W);
        const double Miss = std::sqrt(std::max(Dot(SunFromCapture, SunFromCapture) - Along * Along, 0.0));
        const bool OnSun = Along > 0 && Miss < 0.8 * SunRadius;
        if (!OnSun && Along > 0 && Miss < 1.1 * SunRadius) continue;
        const uint8_t* Seen = &Source[(static_cast<size_t>(Y) * BloomTextureSize + X) * 3];
        const int Brightest = std::max({Seen[0], Seen[1], Seen[2]});
        const bool Glows = Brightest > 200;
        ++Checked;
        SunPixels += OnSun;
        if (Glows != OnSun || (!OnSun && Brightest > 8)) {
          if (++Wrong <= 5)
            Examples << "\npixel " << X << "," << Y << (OnSun ? " reflects the sun" : " reflects no sun")
                     << ": brightest channel " << Brightest;
        }
      }
  }
  EXPECT_GT(Checked, 2000);
  EXPECT_GE(SunPixels, 20) << "no camera sees the sun in the mirror";
  EXPECT_LE(Wrong, Checked / 200) << Wrong << " of " << Checked << Examples.str();
  GLint EnvironmentColour[4];
  GL.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, EnvironmentColour);
  EXPECT_EQ(EnvironmentColour[3], 0) << "the environment colour is left at its default";
  // A glow-source program that did not link cannot be made current after the mirror: the
  // draws that follow then take the fixed-function pipeline, not the mirror's program.
  UseProgram(ProgramOf(TProgramId::Cube));
  DrawMirrorGlow(NextTestFrame());
  GLint Current = -1;
  GL.glGetIntegerv(GL_CURRENT_PROGRAM, &Current);
  EXPECT_EQ(Current, 0);
}

}  // namespace
