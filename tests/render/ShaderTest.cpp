// Building the six programs: the shipped sources compile and link on Mesa, program k pairs
// the k-th vertex and fragment file, failures are named with their log, a missing source
// leaves no program at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "render/Shaders.h"
#include "tests/render/RenderFixtures.h"

namespace {

// LoadShaders replaces the process-wide names; the other tests keep using the shipped ones.
class TSavedShaders {
 public:
  TSavedShaders() {
    for (int K = 0; K < ShaderProgramCount; ++K) {
      Programs_[K] = ShaderProgram(K);
      Vertex_[K] = VertexShaders[K];
      Fragment_[K] = FragmentShaders[K];
    }
  }
  ~TSavedShaders() {
    GLuint* Names[ShaderProgramCount] = {&TextureCombProgram, &TextureCombSphereProgram,
                                         &VerticalBloomProgram, &HorizontBloomProgram,
                                         &BloomProgram, &CubeProgram};
    for (int K = 0; K < ShaderProgramCount; ++K) {
      *Names[K] = Programs_[K];
      VertexShaders[K] = Vertex_[K];
      FragmentShaders[K] = Fragment_[K];
    }
  }

 private:
  GLuint Programs_[ShaderProgramCount], Vertex_[ShaderProgramCount], Fragment_[ShaderProgramCount];
};

GLint Status(GLuint Program, GLenum What) {
  GLint Value = GL_FALSE;
  GL.glGetProgramiv(Program, What, &Value);
  return Value;
}

void CopyShippedSources(const TTempDir& Dir) {
  for (int K = 0; K < ShaderProgramCount; ++K)
    for (const char* Name : {VertexShaderFiles[K], FragmentShaderFiles[K]})
      std::filesystem::copy_file(ShippedShaderDir() + "/" + Name, Dir.File(Name));
}

class Shaders : public GLTest {};

TEST_F(Shaders, EveryShippedProgramCompilesAndLinks) {
  TSavedShaders Saved;
  ResetShaderState();
  testing::internal::CaptureStderr();
  {
    TScopedWorkingDir Cwd(ShippedShaderDir());
    LoadShaders();
  }
  const std::string Errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Errors, "");
  for (int K = 0; K < ShaderProgramCount; ++K) {
    SCOPED_TRACE(VertexShaderFiles[K]);
    ASSERT_NE(ShaderProgram(K), 0u);
    EXPECT_EQ(Status(ShaderProgram(K), GL_LINK_STATUS), GL_TRUE);
    for (GLuint Shader : {VertexShaders[K], FragmentShaders[K]}) {
      GLint Compiled = GL_FALSE;
      GL.glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
      EXPECT_EQ(Compiled, GL_TRUE);
    }
  }
  // The mirror reads its camera from this uniform; the others read none that is set.
  EXPECT_GE(GL.glGetUniformLocation(CubeProgram, "CameraPos"), 0);
}

TEST_F(Shaders, ShippedSourcesUseOnlyGlsl110) {
  // An OpenGL 2.0 context understands GLSL 1.10 only: no version directive, no newer keywords.
  for (int K = 0; K < ShaderProgramCount; ++K)
    for (const char* Name : {VertexShaderFiles[K], FragmentShaderFiles[K]}) {
      SCOPED_TRACE(Name);
      const std::vector<uint8_t> Bytes = ReadFileBytes(ShippedShaderDir() + "/" + Name);
      const std::string Code =
          std::regex_replace(std::string(Bytes.begin(), Bytes.end()), std::regex("//[^\n]*"), "");
      const std::regex Newer("#version|\\b(in|out|flat|layout|texture|texelFetch|textureSize|textureLod|"
                             "uint|switch|gl_FragData)\\b");
      std::smatch Match;
      EXPECT_FALSE(std::regex_search(Code, Match, Newer)) << Match.str();
    }
}

TEST_F(Shaders, ProgramKPairsTheKthVertexAndFragmentFile) {
  TSavedShaders Saved;
  TTempDir Dir;
  for (int K = 0; K < ShaderProgramCount; ++K) {
    const std::string N = std::to_string(K);
    Dir.Write(VertexShaderFiles[K], "uniform float VertexMarker" + N +
                                        ";\nvoid main() { gl_Position = ftransform() * VertexMarker" + N + "; }\n");
    Dir.Write(FragmentShaderFiles[K], "uniform float FragmentMarker" + N +
                                          ";\nvoid main() { gl_FragColor = vec4(FragmentMarker" + N + "); }\n");
  }
  {
    TScopedWorkingDir Cwd(Dir.Path());
    LoadShaders();
  }
  for (int K = 0; K < ShaderProgramCount; ++K) {
    const GLuint Program = ShaderProgram(K);
    ASSERT_EQ(Status(Program, GL_LINK_STATUS), GL_TRUE) << K;
    for (int J = 0; J < ShaderProgramCount; ++J) {
      const std::string N = std::to_string(J);
      EXPECT_EQ(GL.glGetUniformLocation(Program, ("VertexMarker" + N).c_str()) >= 0, J == K) << K << J;
      EXPECT_EQ(GL.glGetUniformLocation(Program, ("FragmentMarker" + N).c_str()) >= 0, J == K) << K << J;
    }
    GLuint Attached[4] = {};
    GLsizei Count = 0;
    GL.glGetAttachedShaders(Program, 4, &Count, Attached);
    ASSERT_EQ(Count, 2);
    EXPECT_TRUE(std::count(Attached, Attached + 2, VertexShaders[K]) == 1);
    EXPECT_TRUE(std::count(Attached, Attached + 2, FragmentShaders[K]) == 1);
  }
}

TEST_F(Shaders, CompileAndLinkFailuresAreNamedWithTheirLogAndStartUpGoesOn) {
  TSavedShaders Saved;
  TTempDir Dir;
  CopyShippedSources(Dir);
  Dir.Write("bloom.frag", "void main() { gl_FragColor = vec4(1.0) + ; }\n");
  // Compiles on its own, but lacks the varyings that cube.frag reads: no link.
  Dir.Write("cube.vert", "void main() { gl_Position = ftransform(); }\n");
  testing::internal::CaptureStderr();
  {
    TScopedWorkingDir Cwd(Dir.Path());
    EXPECT_NO_THROW(LoadShaders());
  }
  const std::string Errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(Errors.find("\"bloom.frag\" does not compile"), std::string::npos) << Errors;
  EXPECT_NE(Errors.find("\"bloom.vert\" and \"bloom.frag\" does not link"), std::string::npos) << Errors;
  EXPECT_NE(Errors.find("\"cube.vert\" and \"cube.frag\" does not link"), std::string::npos) << Errors;
  EXPECT_EQ(Errors.find("\"cube.vert\" does not compile"), std::string::npos) << Errors;
  // The compiler's own words follow the file name.
  EXPECT_NE(Errors.find("error"), std::string::npos) << Errors;
  EXPECT_EQ(Errors.find("textureComb.frag"), std::string::npos) << Errors;
  // The rest were built as usual.
  EXPECT_EQ(Status(TextureCombProgram, GL_LINK_STATUS), GL_TRUE);
  EXPECT_EQ(Status(BloomProgram, GL_LINK_STATUS), GL_FALSE);
  EXPECT_EQ(Status(CubeProgram, GL_LINK_STATUS), GL_FALSE);
}

TEST_F(Shaders, MissingSourceLeavesNoProgramAndNamesTheFile) {
  TSavedShaders Saved;
  for (const char* Missing : {"textureComb.vert", "cube.frag"}) {
    SCOPED_TRACE(Missing);
    TTempDir Dir;
    CopyShippedSources(Dir);
    std::filesystem::remove(Dir.File(Missing));
    ResetShaderState();
    TScopedWorkingDir Cwd(Dir.Path());
    try {
      LoadShaders();
      ADD_FAILURE() << "no error";
    } catch (const EOrreryError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Missing), std::string::npos) << Error.what();
    }
    for (int K = 0; K < ShaderProgramCount; ++K) {
      EXPECT_EQ(ShaderProgram(K), 0u);
      EXPECT_EQ(VertexShaders[K], 0u);
      EXPECT_EQ(FragmentShaders[K], 0u);
    }
  }
}

}  // namespace
