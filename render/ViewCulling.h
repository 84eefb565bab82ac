// Models that lie wholly outside the view are skipped in the cube-map faces.
//
// The cube-map pass draws the scene six times, each face seeing a 60-degree slice of the
// room from beside the first teapot, so most bodies lie outside most faces. Every triangle
// sent costs the one thread that feeds the rasteriser about half a microsecond, clipped away
// or not. A model whose bounding sphere lies outside the view volume is skipped, and the GL
// state its drawing would have left (materials, 2D texturing and binding, the current
// colour, normal and texture coordinate) is set directly (LeaveStateOfModelDraw in
// render/gl1/ModelDraw.h), so every later draw sees what it would have seen: the faces come
// out the same.
#pragma once

class T3DModel;

// While an instance lives, the scene's model draws skip models outside the view
// (PassNotes.ViewCullingOn).
class TViewCullingScope {
 public:
  TViewCullingScope();
  ~TViewCullingScope();
  TViewCullingScope(const TViewCullingScope&) = delete;
  TViewCullingScope& operator=(const TViewCullingScope&) = delete;

 private:
  bool Previous_;
};

bool ViewCullingOn();

// True when Model's bounding sphere lies wholly outside the view volume of the current
// projection and modelview matrices, so that drawing it could produce no fragment.
bool OutsideView(const T3DModel& Model);
