// The scene's state, kept in three named places:
//   SceneMotion     what the frames and the input move: the frame count, the camera and the
//                   planets;
//   SceneResources  what start-up builds on the rendering context: the shader programs, the
//                   render targets, the room and the models;
//   PassNotes       what the passes leave for each other within a frame: where the glow lies,
//                   whether the cube faces skip what they cannot see.
// Each field's initial value is the one the process starts with, and ResetScene puts all
// three back to those values: a test starts from a known state with that one call.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class T3DModel;

constexpr int ModelCount = 13;
constexpr int ShaderProgramCount = 6;
constexpr int BloomTextureSize = 256;  // the bloom chain works at this size, whatever the window
constexpr int CubeFaceSize = 64;
constexpr int GlowTileTexels = 8;
constexpr int GlowTilesAcross = BloomTextureSize / GlowTileTexels;  // and up

// An eye position in world coordinates.
struct TEyePos {
  double X = 0, Y = 0, Z = 0;
};

// What one scene draw moves: the run flag and the nine orbit angles. A pass that works out
// where the bodies will be a few draws on copies it and puts the copy back.
struct TPlanetMotion {
  // The angles advance only while this is true; P toggles it, the fast window forces it.
  bool PlanetsRunning = true;
  // Degrees, never wrapped. EarthAngle also spins both teapots.
  double MercuryAngle = 0, VenusAngle = 0, EarthAngle = 0, MoonAngle = 0, MarsAngle = 0,
         JupiterAngle = 0, SaturnAngle = 0, UranusAngle = 0, NeptuneAngle = 0;
};

struct TSceneMotion {
  // Frames completed; increased once per frame, between the bloom pass and the cube-map pass.
  int32_t FrameCount = 0;
  // The camera orbits the origin: distance in world units (it may pass through 0 to negative
  // values), angles in radians, never wrapped; azimuth about z from +x towards +y,
  // elevation from the xy plane towards +z.
  double CameraDistance = 200.0;
  double CameraAzimuth = 0.7;
  double CameraElevation = 1.9;
  double SavedDistance = 0.0;  // the distance at the latest key-down; 0 until then
  bool TooFar = false;         // the eye was found outside the outer box (|coord| > 605)
  bool TooClose = false;       // the eye was found inside the inner box (all |coord| < 25)
  TEyePos EyePos;              // the eye position of the current frame
  TPlanetMotion Planets;
};

// GL names are 0 until start-up has made them. A program that was never built is 0, so
// glUseProgram of it selects the fixed-function pipeline; a model slot that start-up never
// reached stays empty (nullptr) and draws nothing.
struct TSceneResources {
  // Shader object names, index k belonging to program k.
  GLuint VertexShaders[ShaderProgramCount] = {};
  GLuint FragmentShaders[ShaderProgramCount] = {};
  GLuint TextureCombProgram = 0;        // 0: the lit, textured scene and the bloom overlay
  GLuint TextureCombSphereProgram = 0;  // 1: the second teapot
  GLuint VerticalBloomProgram = 0;      // 2: second blur
  GLuint HorizontBloomProgram = 0;      // 3: first blur
  GLuint BloomProgram = 0;              // 4: the glow source
  GLuint CubeProgram = 0;               // 5: the reflective teapot
  GLint CameraPosLocation = -1;         // "CameraPos" in CubeProgram, looked up every frame

  GLuint SceneTexture = 0;    // the bloom source as rendered
  GLuint BlurTexture = 0;     // after the horizontal blur
  GLuint BloomTexture = 0;    // after the vertical blur; added over the scene
  GLuint CubeMapTexture = 0;  // the environment of the reflective teapot
  // Whether the context rebuilds the cube map's mipmaps on request (once after the sixth
  // face) rather than after every copy into a face.
  bool CubeMipmapsOnRequest = false;

  GLuint RoomList = 0;        // the room's display list; 0 while there is none
  GLuint RoomTexture = 0;     // the wallpaper's texture, bound when the room is drawn
  GLuint ParquetTexture = 0;  // the floor's texture

  // The model slots, in loading order: 0 table, 1 mirror (loaded, never drawn), 2 sun,
  // 3 moon, 4 Mercury, 5 Venus, 6 Earth, 7 Mars, 8 Jupiter, 9 Saturn, 10 Uranus,
  // 11 Neptune, 12 teapot.
  std::array<std::unique_ptr<T3DModel>, ModelCount> Models;
};

// What the bloom pass found in BloomTexture, tile by tile. The findings hold only for the
// texture they were read from (FoundFor): a texture made since is drawn whole until it is
// looked at.
struct TGlowTileFindings {
  std::array<bool, GlowTilesAcross * GlowTilesAcross> Lit{};  // row-major, row 0 at t = 0
  GLuint FoundFor = 0;                                        // 0: nothing looked at yet
  // The read-back, kept from frame to frame so that it needs no allocation of its own; its
  // contents mean nothing between two finds.
  std::vector<uint8_t> Texels;
};

struct TPassNotes {
  bool ViewCullingOn = false;  // the scene's model draws skip models outside the view
  TGlowTileFindings GlowTiles;
};

extern TSceneMotion SceneMotion;
extern TSceneResources SceneResources;
extern TPassNotes PassNotes;

// The whole scene back to how the process starts: frame 0, the camera's and the planets'
// start values, no resources, no notes. The models are released (their material textures
// are deleted on whatever context is current); every other GL name is set to 0 and its
// object left to die with its context.
void ResetScene();
