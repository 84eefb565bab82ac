// What the WebGL backend builds once: the programs with their uniform locations, the vertex
// buffers of the models and the room, the pictures as mipmapped textures, and the render
// targets (the bloom chain's three 256 x 256 textures and the cube map's six 64 x 64 faces,
// each with a framebuffer).
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

#include "platform/web/SceneFiles.h"
#include "scene/FrameBuilder.h"

// The desktop's texture level-of-detail bias: a minified pixel samples the finer of the two
// levels around it. WebGL has no such texture parameter; the shaders add it to each lookup.
constexpr float WebLodBias = -0.5f;

enum class TWebProgram { Scene, Glaze, Glow, Mirror, Blur, Overlay, Room, Count };

struct TWebProgramInfo {
  GLuint Program = 0;
  GLint Projection = -1, ModelView = -1, NormalMatrix = -1, Textured = -1, SunMargin = -1,
        LodBias = -1, LightPosition = -1, LightAmbient = -1, LightDiffuse = -1,
        LightSpecular = -1, MaterialColour = -1, MaterialSpecular = -1, Shininess = -1,
        CameraPos = -1, GlowOnly = -1, Step = -1, Texture = -1, Environment = -1;
};

struct TWebMeshBuffer {
  GLuint Array = 0, Buffer = 0;
  GLsizei Count = 0;
  GLuint Texture = 0;  // 0: untextured
  float Colour[3] = {}, Specular[3] = {}, Shininess = 0;
};

struct TWebRenderTarget {
  GLuint Texture = 0, Framebuffer = 0;
};

struct TWebResources {
  std::array<TWebProgramInfo, static_cast<int>(TWebProgram::Count)> Programs;
  std::array<std::vector<TWebMeshBuffer>, ModelCount> Models;
  TSceneBounds Bounds;
  // The room: wallpaper on four walls and the ceiling, parquet on the floor.
  GLuint RoomArray = 0, RoomBuffer = 0, Wallpaper = 0, Parquet = 0;
  GLuint QuadArray = 0, QuadBuffer = 0;
  TWebRenderTarget SceneTarget, BlurTarget, BloomTarget;  // the bloom chain
  GLuint BloomDepth = 0;
  GLuint CubeMap = 0, CubeDepth = 0;
  std::array<GLuint, CubeFaceCount> CubeFramebuffers{};
};

// Builds everything from the files in the working directory: the models and pictures, the
// shaders from ShaderFolder. Problems collects what is missing or broken (the scene is drawn
// without it); a shader that does not build is an error for the caller, thrown as
// std::runtime_error with the compiler's log.
void BuildWebResources(TWebResources& Resources, const std::string& ShaderFolder, std::vector<std::string>& Problems);
