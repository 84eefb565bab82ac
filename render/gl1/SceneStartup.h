// The scene's start-up as library functions: the fixed GL state, the render targets and the
// scene's resources, in the design's order, on a current context. The window class calls
// StartScene once its context exists, and so do the tests, the frame benchmark and the
// recorder (through the window class): all of them start the same scene.
#pragma once

#include <functional>

#include "scene/Matrix4.h"

// The steps of StartScene, in their order.
enum class TSceneStartStep { GLState, Models, Room, Shaders };
constexpr int SceneStartStepCount = 4;

// The whole start-up for a drawing area of Width x Height pixels, in this order:
// ResetScene (the camera's and the planets' start values, frame 0), SetStartupGLState,
// texture unit 0 made active, LoadModels, BuildRoom, LoadShaders, all reading their files
// from the working directory. StepEnded is told as each step ends. An error that a step
// raises (a texture image, a room image or a shader source that cannot be read) is passed
// on and the steps after it are skipped; what was built stays.
void StartScene(int Width, int Height, const std::function<void(TSceneStartStep)>& StepEnded = {});

// Every GL step of start-up, in order: SetFixedGLState, then the three 256 x 256 render
// targets and the cube map (CreateRenderTargets). Needs a current context.
void SetStartupGLState(int Width, int Height);

// The fixed GL state of start-up for a drawing area of Width x Height: white clear colour,
// clear depth 1, the depth test, the viewport over the area, the projection, an identity
// modelview, colour material and lighting on. No light source is switched on here.
void SetFixedGLState(int Width, int Height);

// The scene's projection for Width x Height (SceneProjection), then an identity modelview;
// leaves the matrix mode GL_MODELVIEW.
void SetStartupProjection(int Width, int Height);

// Projection as the projection matrix; leaves the matrix mode GL_MODELVIEW and the modelview
// matrix as it was. Every frame loads its own, the same matrix while the aspect stays.
void LoadProjection(const TMatrix4& Projection);
