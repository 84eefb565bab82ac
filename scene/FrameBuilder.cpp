#include "scene/FrameBuilder.h"

#include "scene/Camera.h"
#include "scene/Placements.h"

namespace {

struct TFaceTurn {
  float Angle, X, Y, Z;
};

// Per face, the turns applied before the common z-up to y-up turn.
const TFaceTurn FaceTurns[CubeFaceCount][2] = {
    {{90, 0, 1, 0}, {180, 1, 0, 0}},   // +X looks toward world -X
    {{-90, 0, 1, 0}, {180, 1, 0, 0}},  // -X looks toward world +X
    {{-90, 1, 0, 0}, {0, 0, 0, 0}},    // +Y looks toward world +Z
    {{90, 1, 0, 0}, {0, 0, 0, 0}},     // -Y looks toward world -Z
    {{180, 1, 0, 0}, {0, 0, 0, 0}},    // +Z looks toward world -Y
    {{180, 0, 0, 1}, {0, 0, 0, 0}},    // -Z looks toward world +Y
};

// Builds the draws of one view; the cube faces also mark what they cannot see.
class TViewBuilder {
 public:
  TViewBuilder(const TMatrix4& View, const TMatrix4& Projection, const TSceneBounds& Bounds,
               bool MarkOutside)
      : View_(View), Projection_(Projection), Bounds_(Bounds), MarkOutside_(MarkOutside) {}

  TModelDraw Model(int Slot, const TMatrix4& Placement) const {
    TModelDraw Draw;
    Draw.Slot = Slot;
    Draw.ModelView = View_ * Placement;
    Draw.OutsideView = MarkOutside_ && OutsideView(Projection_, Draw.ModelView, Bounds_.Slots[Slot]);
    return Draw;
  }

  TSceneDraw Scene(TProgramId Program, const TPlanetMotion& Planets) const {
    TSceneDraw Scene;
    Scene.Program = Program;
    Scene.RoomModelView = View_ * RoomModel();
    Scene.Models.push_back(Model(TableSlot, TableModel()));
    for (const TPlacedModel& Body : BodyModels(Planets)) Scene.Models.push_back(Model(Body.Slot, Body.Model));
    return Scene;
  }

  TCompositeDraw Composite(const TPlanetMotion& Planets) const {
    TCompositeDraw Composite;
    Composite.View = View_;
    Composite.Scene = Scene(TProgramId::TextureComb, Planets);
    Composite.SecondTeapot = Model(TeapotSlot, Teapot2Model(Planets));
    return Composite;
  }

 private:
  TMatrix4 View_, Projection_;
  const TSceneBounds& Bounds_;
  bool MarkOutside_;
};

}  // namespace

TMatrix4 CubeFaceView(int Face, const TEyePos& Capture) {
  TMatrix4 View;
  for (const TFaceTurn& Turn : FaceTurns[Face])
    if (Turn.Angle != 0) View = View * Rotate(Turn.Angle, Turn.X, Turn.Y, Turn.Z);
  // A world point p reaches eye space as R * (capture - p): the eye sits at the capture
  // point and every direction from it is negated before it is turned.
  return View * Rotate(90, 1, 0, 0) * Translate(Capture.X, Capture.Y, Capture.Z) * Scale(-1);
}

TFrameMotion StepFrame(TSceneMotion& Motion) {
  StepCameraTour(Motion);  // FrameCount still holds the frames completed before this one
  UpdateEye(Motion);
  const TFrameMotion Draws = PlanFrameMotion(Motion.Planets, Motion.FrameCount);
  ++Motion.FrameCount;
  Motion.Planets = Draws.AtDraw[SceneDrawsPerFrame - 1];
  return Draws;
}

TFrameView DescribeFrame(const TSceneMotion& Motion, const TFrameMotion& Draws, const TSceneBounds& Bounds,
                         int Width, int Height, const TMatrix4& ViewProjection, const TMatrix4& CubeProjection) {
  const TEyePos& Eye = Motion.EyePos;
  // The final view draws last; the glow it adds is drawn at its angles too, or each body's
  // glow would trail the body (by 140 degrees for Mercury in the fast window).
  const TPlanetMotion& Final = Draws.AtDraw[SceneDrawsPerFrame - 1];

  TFrameView Frame;
  Frame.Frame = Motion.FrameCount;
  Frame.Eye = Eye;
  Frame.Projection = ViewProjection;
  Frame.CubeProjection = CubeProjection;

  const TMatrix4 Camera = CameraView(Eye);
  const TViewBuilder CameraViews(Camera, ViewProjection, Bounds, false);
  TBloomPassView& Bloom = Frame.Bloom;
  Bloom.View = Camera;
  Bloom.MirrorGlow = CameraViews.Model(TeapotSlot, Teapot1Model(Final));
  Bloom.SecondTeapot = CameraViews.Model(TeapotSlot, Teapot2Model(Final));
  Bloom.Scene = CameraViews.Scene(TProgramId::Bloom, Final);
  Bloom.EyeInsideRoom = InsideRoom(Eye.X, Eye.Y, Eye.Z);

  Frame.CapturePoint = CubeCapturePoint;
  for (int Face = 0; Face < CubeFaceCount; ++Face) {
    const TViewBuilder FaceView(CubeFaceView(Face, CubeCapturePoint), CubeProjection, Bounds, true);
    Frame.CubeFaces[Face].Composite = FaceView.Composite(Draws.AtDraw[1 + Face]);
  }

  Frame.Final.Width = Width;
  Frame.Final.Height = Height;
  Frame.Final.Composite = CameraViews.Composite(Final);
  Frame.Final.MirrorTeapot = CameraViews.Model(TeapotSlot, Teapot1Model(Final));
  return Frame;
}

TFrameView NextFrame(TSceneMotion& Motion, const TSceneBounds& Bounds, int Width, int Height,
                     const TMatrix4& Projection) {
  const TFrameMotion Draws = StepFrame(Motion);
  return DescribeFrame(Motion, Draws, Bounds, Width, Height, Projection, Projection);
}

TReplayedMotion MotionAtFrame(int32_t Frames) {
  TReplayedMotion Replay;
  for (int32_t Frame = 0; Frame < Frames; ++Frame) Replay.Draws = StepFrame(Replay.Motion);
  return Replay;
}
