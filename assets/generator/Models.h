// The scene's thirteen models, as data ready for the 3DS writer.
#pragma once

#include <vector>

#include "assets/generator/Mesh.h"

// In slot order (scene/Bodies.h): the table, the mirror, the bodies of the body table, the
// teapot.
std::vector<TModelSpec> BuildSceneModels();

// The teapot: a lathed body, a lid with its knob, a swept spout and handle, standing on
// z = 0 with its body's axis through (X, Y).
TModelSpec BuildTeapot(double AxisX, double AxisY, double Size);
