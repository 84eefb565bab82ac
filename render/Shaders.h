// The six GLSL programs of the scene, read from their source files in the working directory
// and built once at start-up.
#pragma once

#include <GL/gl.h>

#include <string>

constexpr int ShaderProgramCount = 6;

// Shader object names, index k belonging to program k.
extern GLuint VertexShaders[ShaderProgramCount];
extern GLuint FragmentShaders[ShaderProgramCount];

// Program names; 0 until LoadShaders has built them, so glUseProgram of an unbuilt program
// selects the fixed-function pipeline.
extern GLuint TextureCombProgram;        // 0: the lit, textured scene and the bloom overlay
extern GLuint TextureCombSphereProgram;  // 1: the second teapot
extern GLuint VerticalBloomProgram;      // 2: second blur
extern GLuint HorizontBloomProgram;      // 3: first blur
extern GLuint BloomProgram;              // 4: the glow source
extern GLuint CubeProgram;               // 5: the reflective teapot

// Location of "CameraPos" in CubeProgram, looked up anew every frame.
extern GLint CameraPosLocation;

// Source file names in program order.
extern const char* const VertexShaderFiles[ShaderProgramCount];
extern const char* const FragmentShaderFiles[ShaderProgramCount];

// The program of index k (0..5) in the order above.
GLuint ShaderProgram(int Index);

// True when Program (non-zero) is the current program and linked. A program that did not link
// is never current; the check keeps a half-built set of programs on the path it has always
// taken.
bool ProgramInEffect(GLuint Program);

// Reads the twelve sources (all of them before any GL object exists, so a missing file
// leaves every program 0), then creates, compiles, attaches, links and validates. A shader
// that does not compile or a program that does not link is named on standard error with the
// GL info log; start-up goes on. Throws EOrreryError when a source file cannot be read.
void LoadShaders();

// Sets every shader and program name back to 0 and CameraPosLocation to -1, as before
// start-up (names only; GL objects are left to die with their context). For a fresh start on
// a new context.
void ResetShaderState();
