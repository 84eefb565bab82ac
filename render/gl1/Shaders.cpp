#include "render/gl1/Shaders.h"

#include <iostream>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "platform/LoadFailures.h"
#include "render/gl1/ShaderText.h"

const char* const VertexShaderFiles[ShaderProgramCount] = {
    "textureComb.vert", "textureCombSphere.vert", "vertical_bloom.vert",
    "horizont_bloom.vert", "bloom.vert", "cube.vert"};
const char* const FragmentShaderFiles[ShaderProgramCount] = {
    "textureComb.frag", "textureCombSphere.frag", "vertical_bloom.frag",
    "horizont_bloom.frag", "bloom.frag", "cube.frag"};

namespace {

GLuint& ProgramName(int Index) { return SceneResources.Programs[Index]; }

// The info log of a shader or a program, read with that kind of object's two calls.
template <class TGetParameter, class TGetLog>
std::string InfoLog(GLuint Object, TGetParameter GetParameter, TGetLog GetLog) {
  GLint Length = 0;
  GetParameter(Object, GL_INFO_LOG_LENGTH, &Length);
  if (Length <= 1) return "(no info log)";
  std::vector<char> Log(static_cast<size_t>(Length));
  GetLog(Object, Length, nullptr, Log.data());
  return Log.data();
}

std::string ShaderLog(GLuint Shader) { return InfoLog(Shader, GL.glGetShaderiv, GL.glGetShaderInfoLog); }
std::string ProgramLog(GLuint Program) { return InfoLog(Program, GL.glGetProgramiv, GL.glGetProgramInfoLog); }

// A shader that failed to compile is named with its file and the compiler's log; the
// program it belongs to will not link, and drawing with it falls back as GL prescribes.
// True when it compiled.
bool CompileAndReport(GLuint Shader, const char* Stage, const char* FileName) {
  GL.glCompileShader(Shader);
  GLint Compiled = GL_FALSE;
  GL.glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
  if (Compiled == GL_TRUE) return true;
  std::cerr << "orrery: the " << Stage << " shader \"" << FileName
            << "\" does not compile:\n" << ShaderLog(Shader) << std::endl;
  NoteLoadFailure(FileName);
  return false;
}

std::string LoadShaderSource(const char* FileName) {
  const TLoadingFile Loading(FileName);  // an error reading it is about it
  return LoadTextFile(FileName);
}

}  // namespace

GLuint ShaderProgram(int Index) {
  return Index >= 0 && Index < ShaderProgramCount ? ProgramName(Index) : 0;
}

void LoadShaders() {
  // Every source is read before any GL object is made: a missing file leaves no program.
  std::string VertexTexts[ShaderProgramCount], FragmentTexts[ShaderProgramCount];
  for (int K = 0; K < ShaderProgramCount; ++K) {
    VertexTexts[K] = LoadShaderSource(VertexShaderFiles[K]);
    FragmentTexts[K] = LoadShaderSource(FragmentShaderFiles[K]);
  }

  GLuint* const VertexShaders = SceneResources.VertexShaders;
  GLuint* const FragmentShaders = SceneResources.FragmentShaders;
  for (int K = 0; K < ShaderProgramCount; ++K) {
    VertexShaders[K] = GL.glCreateShader(GL_VERTEX_SHADER);
    FragmentShaders[K] = GL.glCreateShader(GL_FRAGMENT_SHADER);
  }
  for (int K = 0; K < ShaderProgramCount; ++K) ProgramName(K) = GL.glCreateProgram();

  bool Compiled[ShaderProgramCount];
  for (int K = 0; K < ShaderProgramCount; ++K) {
    const GLchar* Vertex = VertexTexts[K].c_str();
    const GLchar* Fragment = FragmentTexts[K].c_str();
    GL.glShaderSource(VertexShaders[K], 1, &Vertex, nullptr);
    GL.glShaderSource(FragmentShaders[K], 1, &Fragment, nullptr);
    const bool VertexCompiled = CompileAndReport(VertexShaders[K], "vertex", VertexShaderFiles[K]);
    const bool FragmentCompiled = CompileAndReport(FragmentShaders[K], "fragment", FragmentShaderFiles[K]);
    Compiled[K] = VertexCompiled && FragmentCompiled;
  }

  for (int K = 0; K < ShaderProgramCount; ++K) {
    const GLuint Program = ProgramName(K);
    GL.glAttachShader(Program, VertexShaders[K]);
    GL.glAttachShader(Program, FragmentShaders[K]);
    GL.glLinkProgram(Program);
    GLint Linked = GL_FALSE;
    GL.glGetProgramiv(Program, GL_LINK_STATUS, &Linked);
    SceneResources.ProgramLinked[K] = Linked == GL_TRUE;
    if (Linked != GL_TRUE) {
      std::cerr << "orrery: the program of \"" << VertexShaderFiles[K] << "\" and \""
                << FragmentShaderFiles[K] << "\" does not link:\n"
                << ProgramLog(Program) << std::endl;
      // Two sources that compiled but do not fit together: either may be the damaged one.
      // (A source that did not compile has been named already.)
      if (Compiled[K]) {
        NoteLoadFailure(VertexShaderFiles[K]);
        NoteLoadFailure(FragmentShaderFiles[K]);
      }
    }
    // Validation answers for the GL state of this moment only, so its result is not
    // reported: the passes draw under other state.
    GL.glValidateProgram(Program);
  }
}
