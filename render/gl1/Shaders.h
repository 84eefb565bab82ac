// The six GLSL programs of the scene, read from their source files in the working directory
// and built once at start-up.
#pragma once

#include <GL/gl.h>

#include <string>

#include "render/gl1/SceneState.h"

// The shader and program names are kept in SceneResources (VertexShaders, FragmentShaders,
// Programs in TProgramId order, and whether each linked); 0 until LoadShaders has built
// them, so glUseProgram of an unbuilt program selects the fixed-function pipeline.

// Source file names in program order.
extern const char* const VertexShaderFiles[ShaderProgramCount];
extern const char* const FragmentShaderFiles[ShaderProgramCount];

// The program of index k (0..5) in the order above.
GLuint ShaderProgram(int Index);

// Reads the twelve sources (all of them before any GL object exists, so a missing file
// leaves every program 0), then creates, compiles, attaches, links and validates. A shader
// that does not compile or a program that does not link is named on standard error with the
// GL info log; start-up goes on. Throws EOrreryError when a source file cannot be read.
void LoadShaders();
