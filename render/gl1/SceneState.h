// The desktop backend's state, kept in two named places beside the scene's motion
// (scene/SceneMotion.h):
//   SceneResources  what start-up builds on the rendering context: the shader programs, the
//                   render targets, the room and the models;
//   PassNotes       what the backend knows of GL's state as it draws (it tracks the state
//                   it sets instead of asking GL) and what the passes leave for each other
//                   within a frame: where the glow lies.
// Each field's initial value is the one the process starts with, and ResetScene puts both
// back to those values, and the motion too: a test starts from a known state with that one
// call.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/FrameBuilder.h"
#include "scene/FrameView.h"
#include "scene/SceneMotion.h"

class T3DModel;

constexpr int GlowTileTexels = 8;
constexpr int GlowTilesAcross = BloomTextureSize / GlowTileTexels;  // and up

// GL names are 0 until start-up has made them. A program that was never built is 0, so
// glUseProgram of it selects the fixed-function pipeline; a model slot that start-up never
// reached stays empty (nullptr) and draws nothing.
struct TSceneResources {
  // Shader object names, index k belonging to program k.
  GLuint VertexShaders[ShaderProgramCount] = {};
  GLuint FragmentShaders[ShaderProgramCount] = {};
  // The programs in TProgramId order, and whether each linked (GL refuses to make a program
  // current that did not, and the one before it stays current).
  GLuint Programs[ShaderProgramCount] = {};
  bool ProgramLinked[ShaderProgramCount] = {};
  GLint CameraPosLocation = -1;  // "CameraPos" in the Cube program, looked up every frame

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

  // The projection start-up set: the aspect of the drawing area then.
  TMatrix4 Projection;

  // The model slots, in loading order (scene/Bodies.h), and what the front end needs to know
  // of each: its bounding sphere.
  std::array<std::unique_ptr<T3DModel>, ModelCount> Models;
  TSceneBounds Bounds;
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

// The GL state the backend's own decisions rest on, as the backend set it. Every change of
// these goes through the functions that keep them (render/gl1/DrawState.h), so the backend never
// has to read GL's state back.
struct TTrackedState {
  GLuint CurrentProgram = 0;  // 0: the fixed-function pipeline
  bool Texture2D = false;     // GL_TEXTURE_2D enabled on unit 0
  GLuint Bound2D = 0;         // unit 0's 2D binding
};

struct TPassNotes {
  TTrackedState State;
  TGlowTileFindings GlowTiles;
};

extern TSceneResources SceneResources;
extern TPassNotes PassNotes;

// The whole scene back to how the process starts: frame 0, the camera's and the planets'
// start values, no resources, no notes. The models are released (their material textures
// are deleted on whatever context is current); every other GL name is set to 0 and its
// object left to die with its context.
void ResetScene();
