#include "render/webgl/WebGLFrame.h"

#include <cmath>

namespace {

const TWebProgramInfo& Info(const TWebResources& R, TWebProgram Id) { return R.Programs[static_cast<size_t>(Id)]; }

void LoadMatrix(GLint Location, const TMatrix4& M) {
  float F[16];
  for (int I = 0; I < 16; ++I) F[I] = static_cast<float>(M.M[static_cast<size_t>(I)]);
  glUniformMatrix4fv(Location, 1, GL_FALSE, F);
}

// GL's normal matrix: the inverse transpose of the model-view's upper 3 x 3.
void LoadNormalMatrix(GLint Location, const TMatrix4& M) {
  const auto A = [&M](int R, int C) { return M(R, C); };
  const double C00 = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1), C01 = A(1, 2) * A(2, 0) - A(1, 0) * A(2, 2),
               C02 = A(1, 0) * A(2, 1) - A(1, 1) * A(2, 0);
  const double C10 = A(0, 2) * A(2, 1) - A(0, 1) * A(2, 2), C11 = A(0, 0) * A(2, 2) - A(0, 2) * A(2, 0),
               C12 = A(0, 1) * A(2, 0) - A(0, 0) * A(2, 1);
  const double C20 = A(0, 1) * A(1, 2) - A(0, 2) * A(1, 1), C21 = A(0, 2) * A(1, 0) - A(0, 0) * A(1, 2),
               C22 = A(0, 0) * A(1, 1) - A(0, 1) * A(1, 0);
  const double Det = A(0, 0) * C00 + A(0, 1) * C01 + A(0, 2) * C02;
  const double D = Det != 0 ? 1 / Det : 0;
  // The inverse's transpose is the cofactor matrix over the determinant, here column by column.
  const float F[9] = {float(C00 * D), float(C10 * D), float(C20 * D), float(C01 * D), float(C11 * D),
                      float(C21 * D), float(C02 * D), float(C12 * D), float(C22 * D)};
  glUniformMatrix3fv(Location, 1, GL_FALSE, F);
}

// Light 0 as GL stores it: its position turned into the eye space of the view it is set under.
struct TEyeLight {
  float Position[3];
  const TSceneLight* Light;
};

TEyeLight LightUnder(const TSceneLight& Light, const TMatrix4& View) {
  const TVec4 P = View * TVec4{Light.Position[0], Light.Position[1], Light.Position[2], Light.Position[3]};
  return {{float(P.X), float(P.Y), float(P.Z)}, &Light};
}

class TPassDrawer {
 public:
  TPassDrawer(const TWebResources& R, const TFrameView& Frame) : R_(R), Frame_(Frame) {}

  void Use(TWebProgram Id, const TEyeLight& Light) {
    const TWebProgramInfo& P = Info(R_, Id);
    Current_ = &P;
    glUseProgram(P.Program);
    if (P.Projection >= 0) LoadMatrix(P.Projection, Frame_.Projection);
    if (P.LightPosition >= 0) glUniform3fv(P.LightPosition, 1, Light.Position);
    if (P.LightAmbient >= 0) glUniform3fv(P.LightAmbient, 1, Light.Light->Ambient);
    // Light 0's diffuse colour is GL's default for it: white.
    if (P.LightDiffuse >= 0) glUniform3f(P.LightDiffuse, 1, 1, 1);
    if (P.LightSpecular >= 0) glUniform3fv(P.LightSpecular, 1, Light.Light->Specular);
  }

  void Model(const TModelDraw& Draw) {
    if (Draw.Slot < 0 || Draw.OutsideView) return;
    const TWebProgramInfo& P = *Current_;
    LoadMatrix(P.ModelView, Draw.ModelView);
    if (P.NormalMatrix >= 0) LoadNormalMatrix(P.NormalMatrix, Draw.ModelView);
    for (const TWebMeshBuffer& Mesh : R_.Models[static_cast<size_t>(Draw.Slot)]) {
      if (P.Textured >= 0) glUniform1i(P.Textured, Mesh.Texture != 0);
      if (P.MaterialColour >= 0) glUniform3fv(P.MaterialColour, 1, Mesh.Colour);
      if (P.MaterialSpecular >= 0) glUniform3fv(P.MaterialSpecular, 1, Mesh.Specular);
      if (P.Shininess >= 0) glUniform1f(P.Shininess, Mesh.Shininess);
      glBindTexture(GL_TEXTURE_2D, Mesh.Texture);
      glBindVertexArray(Mesh.Array);
      glDrawArrays(GL_TRIANGLES, 0, Mesh.Count);
    }
  }

  void Room(const TMatrix4& ModelView) {
    if (R_.RoomArray == 0) return;
    const TWebProgramInfo& P = *Current_;
    LoadMatrix(P.ModelView, ModelView);
    if (P.NormalMatrix >= 0) LoadNormalMatrix(P.NormalMatrix, ModelView);
    if (P.Textured >= 0) glUniform1i(P.Textured, 1);
    glBindVertexArray(R_.RoomArray);
    // Six vertices a face: x = 1, the ceiling, x = 0 in wallpaper, the floor in parquet,
    // y = 1 and y = 0 in wallpaper.
    glBindTexture(GL_TEXTURE_2D, R_.Wallpaper);
    glDrawArrays(GL_TRIANGLES, 0, 18);
    glBindTexture(GL_TEXTURE_2D, R_.Parquet);
    glDrawArrays(GL_TRIANGLES, 18, 6);
    glBindTexture(GL_TEXTURE_2D, R_.Wallpaper);
    glDrawArrays(GL_TRIANGLES, 24, 12);
  }

  // The glow source's scene: the room first, then the table and the bodies.
  void GlowScene(const TSceneDraw& Scene, bool WithRoom) {
    if (WithRoom) Room(Scene.RoomModelView);
    for (const TModelDraw& Draw : Scene.Models) Model(Draw);
  }

  // The lit scene: the table and the bodies, then the room with its texels passed through,
  // as the desktop draws it.
  void LitScene(const TSceneDraw& Scene, const TEyeLight& Light) {
    Use(TWebProgram::Scene, Light);
    for (const TModelDraw& Draw : Scene.Models) Model(Draw);
    Use(TWebProgram::Room, Light);
    Room(Scene.RoomModelView);
  }

  void Quad() {
    glBindVertexArray(R_.QuadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

  void Mirror(const TModelDraw& Teapot, bool GlowOnly, const TEyeLight& Light) {
    Use(TWebProgram::Mirror, Light);
    const TWebProgramInfo& P = *Current_;
    glUniform3f(P.CameraPos, float(Frame_.Eye.X), float(Frame_.Eye.Y), float(Frame_.Eye.Z));
    glUniform1i(P.GlowOnly, GlowOnly);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, R_.CubeMap);
    glActiveTexture(GL_TEXTURE0);
    Model(Teapot);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE0);
  }

  // The lit scene, the glow added over the whole view (no depth written, so the second
  // teapot is still tested against the scene), the second teapot.
  void Composite(const TCompositeDraw& Composite, const TEyeLight& Light) {
    LitScene(Composite.Scene, Light);
    Use(TWebProgram::Overlay, Light);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, R_.BloomTarget.Texture);
    Quad();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    Use(TWebProgram::Glaze, Light);
    Model(Composite.SecondTeapot);
  }

  void Blur(const TWebRenderTarget& From, const TWebRenderTarget& To, float StepX, float StepY) {
    glBindFramebuffer(GL_FRAMEBUFFER, To.Framebuffer);
    const TWebProgramInfo& P = Info(R_, TWebProgram::Blur);
    Current_ = &P;
    glUseProgram(P.Program);
    glUniform2f(P.Step, StepX, StepY);
    glBindTexture(GL_TEXTURE_2D, From.Texture);
    Quad();
  }

 private:
  const TWebResources& R_;
  const TFrameView& Frame_;
  const TWebProgramInfo* Current_ = nullptr;
};

}  // namespace

void RenderWebFrame(const TWebResources& R, const TFrameView& Frame) {
  TPassDrawer Draw(R, Frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);

  // The glow source.
  const TEyeLight CameraLight = LightUnder(Frame.Light, Frame.Bloom.View);
  glBindFramebuffer(GL_FRAMEBUFFER, R.SceneTarget.Framebuffer);
  glViewport(0, 0, BloomTextureSize, BloomTextureSize);
  glClearColor(0, 0, 0, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Draw.Mirror(Frame.Bloom.MirrorGlow, true, CameraLight);
  Draw.Use(TWebProgram::Glow, CameraLight);
  Draw.Model(Frame.Bloom.SecondTeapot);
  // From inside the room its faces lie behind everything and give black, the clear colour.
  Draw.GlowScene(Frame.Bloom.Scene, !Frame.Bloom.EyeInsideRoom);

  // The blur: the quads cover the whole target, whatever its depth.
  glDisable(GL_DEPTH_TEST);
  Draw.Blur(R.SceneTarget, R.BlurTarget, 1.0f / BloomTextureSize, 0);
  Draw.Blur(R.BlurTarget, R.BloomTarget, 0, 1.0f / BloomTextureSize);
  glEnable(GL_DEPTH_TEST);

  // The cube map, each face lit from the same world direction under its own view.
  glViewport(0, 0, CubeFaceSize, CubeFaceSize);
  glClearColor(0, 0, 0, 0);
  for (int Face = 0; Face < CubeFaceCount; ++Face) {
    const TCompositeDraw& View = Frame.CubeFaces[static_cast<size_t>(Face)].Composite;
    glBindFramebuffer(GL_FRAMEBUFFER, R.CubeFramebuffers[static_cast<size_t>(Face)]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw.Composite(View, LightUnder(Frame.Light, View.View));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, R.CubeMap);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  // The final view.
  glViewport(0, 0, Frame.Final.Width, Frame.Final.Height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Draw.Composite(Frame.Final.Composite, CameraLight);
  Draw.Mirror(Frame.Final.MirrorTeapot, false, CameraLight);
  glBindVertexArray(0);
  glUseProgram(0);
}
