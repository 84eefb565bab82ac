// A model's bounding sphere, for the front end's question whether a view can see it.
#pragma once

#include "scene/ViewVolume.h"

class T3DModel;

// Around the box of every vertex of the objects that have faces: a little larger than the
// smallest sphere, never smaller. A negative radius when no object has a face.
TBoundingSphere ModelBounds(const T3DModel& Model);
