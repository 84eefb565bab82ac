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
#include "render/gl1/DrawState.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/Shaders.h"
#include "tests/render/RenderFixtures.h"

namespace {

// Value starts as GL_FALSE, so when GL rejects the query and writes nothing, as it does for
// program 0, the result reads as a failed status instead of stack garbage.
GLint Status(GLuint Program, GLenum What) {
  GLint Value = GL_FALSE;
  GL.glGetProgramiv(Program, What, &Value);
  return Value;
}

// Every case starts with no programs and leaves none for the next test.
class Shaders : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    ResetScene();
  }
  // GoogleTest runs this even when an ASSERT ends the test body early, so programs from a case
  // that stopped halfway don't reach the next one.
  void TearDown() override { ResetScene(); }
};

TEST_F(Shaders, EveryShippedProgramCompilesAndLinks) {
  // LoadShaders reports compile and link failures on stderr instead of throwing, so the captured
  // text has to be empty here.
  testing::internal::CaptureStderr();
  {
    // The shader files are looked up by bare name in the working directory, so it has to be
    // switched before the call.
    TScopedWorkingDir Cwd(ShippedShaderDir());
    LoadShaders();
  }
  const std::string Errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Errors, "");
  for (int K = 0; K < ShaderProgramCount; ++K) {
    SCOPED_TRACE(VertexShaderFiles[K]);
    ASSERT_NE(ShaderProgram(K), 0u);
    EXPECT_EQ(Status(ShaderProgram(K), GL_LINK_STATUS), GL_TRUE);
    for (GLuint Shader : {SceneResources.VertexShaders[K], SceneResources.FragmentShaders[K]}) {
      GLint Compiled = GL_FALSE;
      GL.glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
      EXPECT_EQ(Compiled, GL_TRUE);
    }
  }
  // The mirror reads its camera from this uniform; the others read none that is set.
  EXPECT_GE(GL.glGetUniformLocation(ProgramOf(TProgramId::Cube), "CameraPos"), 0);
}

TEST_F(Shaders, ShippedSourcesUseOnlyGlsl110) {
  // An OpenGL 2.0 context understands GLSL 1.10 only: no version directive, no newer keywords.
  for (int K = 0; K < ShaderProgramCount; ++K)
    for (const char* Name : {VertexShaderFiles[K], FragmentShaderFiles[K]}) {
      SCOPED_TRACE(Name);
      const std::vector<uint8_t> Bytes = ReadFileBytes(ShippedShaderDir() + "/" + Name);
      // Line comments are cut first, since ordinary words such as "in" or "out" there would match
      // the pattern. Each cut stops at the newline, so the code below stays. Text in block
      // comments is still searched.
      const std::string Code =
          std::regex_replace(std::string(Bytes.begin(), Bytes.end()), std::regex("//[^\n]*"), "");
      // The word boundaries keep longer names from matching: "texture" is not found in texture2D,
      // nor "in" in main.
      const std::regex Newer("#version|\\b(in|out|flat|layout|texture|texelFetch|textureSize|textureLod|"
                             "uint|switch|gl_FragData)\\b");
      std::smatch Match;
      EXPECT_FALSE(std::regex_search(Code, Match, Newer)) << Match.str();
    }
}

TEST_F(Shaders, ProgramKPairsTheKthVertexAndFragmentFile) {
  TTempDir Dir;
  for (int K = 0; K < ShaderProgramCount; ++K) {
    const std::string N = std::to_string(K);
    // Each source declares a uniform numbered after its index and uses it in its output, because
    // the linker may drop an unused uniform and its lookup would then give -1.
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
      // A marker is found only in the program built from its file: for K = 2, VertexMarker2 has a
      // location while VertexMarker0 gives -1.
      EXPECT_EQ(GL.glGetUniformLocation(Program, ("VertexMarker" + N).c_str()) >= 0, J == K) << K << J;
      EXPECT_EQ(GL.glGetUniformLocation(Program, ("FragmentMarker" + N).c_str()) >= 0, J == K) << K << J;
    }
    // Room for four names lets a surplus shader show up in Count, which could not exceed 2 with a
    // two-element array.
    GLuint Attached[4] = {};
    GLsizei Count = 0;
    GL.glGetAttachedShaders(Program, 4, &Count, Attached);
    ASSERT_EQ(Count, 2);
    // GL promises no order for the attached shaders, so each is counted among the two instead of
    // compared by position.
    EXPECT_TRUE(std::count(Attached, Attached + 2, SceneResources.VertexShaders[K]) == 1);
    EXPECT_TRUE(std::count(Attached, Attached + 2, SceneResources.FragmentShaders[K]) == 1);
  }
}

TEST_F(Shaders, CompileAndLinkFailuresAreNamedWithTheirLogAndStartUpGoesOn) {
  TTempDir Dir;
  CopyShippedShaderSources(Dir);
  // Only the fragment source is broken. The program then fails to link as well, so this one error
  // yields two reports.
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
  // The vertex source itself is valid, so this pair may be reported only at the link step.
  EXPECT_EQ(Errors.find("\"cube.vert\" does not compile"), std::string::npos) << Errors;
  // The compiler's own words follow the file name.
  EXPECT_NE(Errors.find("error"), std::string::npos) << Errors;
  EXPECT_EQ(Errors.find("textureComb.frag"), std::string::npos) << Errors;
  // The rest were built as usual.
  EXPECT_EQ(Status(ProgramOf(TProgramId::TextureComb), GL_LINK_STATUS), GL_TRUE);
  EXPECT_EQ(Status(ProgramOf(TProgramId::Bloom), GL_LINK_STATUS), GL_FALSE);
  EXPECT_EQ(Status(ProgramOf(TProgramId::Cube), GL_LINK_STATUS), GL_FALSE);
}

TEST_F(Shaders, MissingSourceLeavesNoProgramAndNamesTheFile) {
  for (const char* Missing : {"textureComb.vert", "cube.frag"}) {
    SCOPED_TRACE(Missing);
    TTempDir Dir;
    CopyShippedShaderSources(Dir);
    std::filesystem::remove(Dir.File(Missing));
    // Each round starts without programs, so the zeros checked below can't depend on the round
    // before.
    ResetScene();
    // Declared after Dir and so destroyed before it: the working directory is left before the
    // temporary one goes.
    TScopedWorkingDir Cwd(Dir.Path());
    try {
      LoadShaders();
      ADD_FAILURE() << "no error";
    } catch (const EOrreryError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Missing), std::string::npos) << Error.what();
    }
    // The zeros are required for every index, including pairs whose two files were both present.
    for (int K = 0; K < ShaderProgramCount; ++K) {
      EXPECT_EQ(ShaderProgram(K), 0u);
      EXPECT_EQ(SceneResources.VertexShaders[K], 0u);
      EXPECT_EQ(SceneResources.FragmentShaders[K], 0u);
    }
  }
}

}  // namespace
