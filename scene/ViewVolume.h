// Whether a model can show in a view at all. The cube-map pass draws the scene six times,
// each face seeing a 60-degree slice of the room from beside the first teapot, so most bodies
// lie outside most faces; a backend may skip drawing those (every triangle sent costs a
// software rasteriser's one feeding thread about half a microsecond, clipped away or not).
#pragma once

#include "scene/Matrix4.h"

// Around every vertex of a model; a negative radius when the model has none to draw.
struct TBoundingSphere {
  double X = 0, Y = 0, Z = 0, Radius = -1;
};

// True when Sphere (model coordinates) lies wholly outside the view volume of ModelView
// under Projection (with a margin for rounding), so that drawing it could give no fragment.
bool OutsideView(const TMatrix4& Projection, const TMatrix4& ModelView, const TBoundingSphere& Sphere);
