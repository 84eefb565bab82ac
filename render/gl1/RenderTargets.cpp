#include "render/gl1/RenderTargets.h"

#include <cstdint>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "platform/GLRequirements.h"
#include "render/gl1/DrawState.h"

const GLenum CubeFaceTargets[6] = {
    GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
    GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
    GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

namespace {

// Automatic generation rebuilds the cube map's chain (all six faces' levels, in Mesa) after
// every copy into a face, a chain of small draws each waiting for the one before; where the
// context builds mipmaps on request it is rebuilt once, after the sixth face.
bool ContextGeneratesMipmapsOnRequest() {
  if (!GL.glGenerateMipmap || !GL.glGetString) return false;
  return GeneratesMipmapsOnRequest(reinterpret_cast<const char*>(GL.glGetString(GL_VERSION)),
                                   reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS)));
}

// The creation contents never show: every frame copies into the texture before reading it.
void CreateRenderTexture(GLuint& Name) {
  std::vector<uint8_t> Buffer(BloomTextureSize * BloomTextureSize * 3);
  GL.glGenTextures(1, &Name);
  BindTexture2D(Name);
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL.glTexImage2D(GL_TEXTURE_2D, 0, 3, BloomTextureSize, BloomTextureSize, 0, GL_RGB,
                  GL_UNSIGNED_BYTE, Buffer.data());
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

}  // namespace

void CreateBloomTexture() { CreateRenderTexture(SceneResources.BloomTexture); }
void CreateBlurTexture() { CreateRenderTexture(SceneResources.BlurTexture); }
void CreateSceneTexture() { CreateRenderTexture(SceneResources.SceneTexture); }

void CreateCubeMapTexture() {
  // The faces are defined in the format the per-frame copies fill (RGB), so that a copy
  // replaces their contents without redefining them.
  std::vector<uint8_t> Buffer(CubeFaceSize * CubeFaceSize * 3);
  GLuint& CubeMapTexture = SceneResources.CubeMapTexture;
  bool& CubeMipmapsOnRequest = SceneResources.CubeMipmapsOnRequest;
  GL.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
  GL.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
  GL.glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
  GL.glEnable(GL_TEXTURE_CUBE_MAP);
  GL.glGenTextures(1, &CubeMapTexture);
  GL.glBindTexture(GL_TEXTURE_CUBE_MAP, CubeMapTexture);
  // Every later change of level 0, the per-frame copies included, rebuilds the chain,
  // so the default mipmapping minifying filter always finds a complete texture. Where the
  // chain can be built on request, the six faces are defined first and the chain built once.
  CubeMipmapsOnRequest = ContextGeneratesMipmapsOnRequest();
  if (!CubeMipmapsOnRequest) GL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
  for (GLenum Face : CubeFaceTargets)
    GL.glTexImage2D(Face, 0, GL_RGB, CubeFaceSize, CubeFaceSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                    Buffer.data());
  if (CubeMipmapsOnRequest) {
    GL.glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    GL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
  }
  GL.glDisable(GL_TEXTURE_CUBE_MAP);
}

void BeginCubeFaceCopies() {
  if (SceneResources.CubeMipmapsOnRequest) GL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_FALSE);
}

void EndCubeFaceCopies() {
  if (!SceneResources.CubeMipmapsOnRequest) return;  // each copy has rebuilt the chain already
  GL.glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  GL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
}

void CreateRenderTargets() {
  CreateBloomTexture();
  CreateBlurTexture();
  CreateSceneTexture();
  CreateCubeMapTexture();
}

void ClearCorner(int Size) {
  GL.glScissor(0, 0, Size, Size);
  GL.glEnable(GL_SCISSOR_TEST);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GL.glDisable(GL_SCISSOR_TEST);
}
