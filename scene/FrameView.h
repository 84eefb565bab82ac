// What one frame draws, as data: built by the scene front end (scene/FrameBuilder.h) with no
// GL, executed by a drawing backend (the desktop's: render/gl1/Frame.h). Every draw carries its
// model-view matrix and the program it is drawn with; the passes, their order and their
// targets are the frame's fixed shape:
//
//   Bloom      into the lower-left BloomTextureSize square: the mirror teapot's glow, the
//              second teapot and the scene under the glow program; copied, blurred
//              horizontally and vertically into the bloom texture.
//   CubeFaces  six times into the lower-left CubeFaceSize square, from the capture point:
//              the composite (the lit scene, the glow over it, the second teapot); each
//              copied into one face of the cube map.
//   Final      the whole drawing area: the composite, then the mirror teapot reading the
//              cube map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/Matrix4.h"
#include "scene/SceneMotion.h"

constexpr int BloomTextureSize = 256;  // the bloom chain works at this size, whatever the window
constexpr int CubeFaceSize = 64;
constexpr int CubeFaceCount = 6;

// The six programs, in the order of their source files.
enum class TProgramId : int8_t {
  TextureComb,        // the lit, textured scene and the glow overlay
  TextureCombSphere,  // the second teapot
  VerticalBloom,      // the second blur
  HorizontBloom,      // the first blur
  Bloom,              // the glow source
  Cube,               // the mirror teapot
};
constexpr int ShaderProgramCount = 6;

// The scene's one light, a directional light: its direction is given in world coordinates
// and stored for each pass's view when the pass sets it.
struct TSceneLight {
  float Ambient[4] = {1, 1, 1, 0};
  float Position[4] = {-8, 8, -16, 0};
  float Specular[4] = {1, 1, 1, 1};
};

// One model slot drawn with its placement under the pass's view.
struct TModelDraw {
  int Slot = -1;
  TMatrix4 ModelView;
  // Wholly outside the view volume: nothing of it could show, so a backend may skip it
  // (leaving the state its drawing would have left).
  bool OutsideView = false;
};

// One scene draw: the room, the table, the sun and the bodies circling it (each followed by
// what circles it), at the angles of that draw.
struct TSceneDraw {
  TProgramId Program = TProgramId::TextureComb;
  TMatrix4 RoomModelView;
  std::vector<TModelDraw> Models;  // the table, the sun, the bodies, in drawing order
};

// The lit scene, the bloom texture added over the whole view, the second teapot.
struct TCompositeDraw {
  TMatrix4 View;
  TSceneDraw Scene;
  TModelDraw SecondTeapot;  // under TextureCombSphere
};

struct TBloomPassView {
  TMatrix4 View;  // the camera's
  // The mirror teapot under Cube, only what its reflection shows of light-giving things,
  // read from the cube map as the previous frame captured it.
  TModelDraw MirrorGlow;
  TModelDraw SecondTeapot;  // under Bloom
  TSceneDraw Scene;         // under Bloom, at the angles the final view shows
  // The eye is inside the room's box: nothing of the scene lies behind the room's faces.
  bool EyeInsideRoom = false;
};

struct TCubeFaceView {
  TCompositeDraw Composite;
};

struct TFinalView {
  int Width = 0, Height = 0;  // the drawing area
  TCompositeDraw Composite;
  TModelDraw MirrorTeapot;    // under Cube, "CameraPos" = the frame's eye
};

struct TFrameView {
  int32_t Frame = 0;          // the frame's number, 1 for the first
  TEyePos Eye;                // the frame's eye position, for every pass and "CameraPos"
  TMatrix4 Projection;        // the camera's views': the glow source's and the final view's
  TMatrix4 CubeProjection;    // the cube-map faces', the same unless the drawing area changed
  TSceneLight Light;
  TBloomPassView Bloom;
  // The capture point (world) and the faces in capture order: +X, -X, +Y, -Y, +Z, -Z.
  TEyePos CapturePoint;
  std::array<TCubeFaceView, CubeFaceCount> CubeFaces;
  TFinalView Final;
  // Text drawn over the finished picture (the keys' overlay), a line an entry; none: none.
  std::vector<std::string> OverlayLines;
};
