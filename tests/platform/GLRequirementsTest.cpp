// What a context must offer beyond entry-point names, judged from its version and extension
// strings: a table of strings as drivers report them, and a real Mesa context that passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GLContext.h"
#include "platform/GLEntryPoints.h"
#include "platform/GLRequirements.h"
#include "platform/HiddenGLContext.h"

namespace {

// These four texts are compared whole with what MissingGLFeatures returns, so a change of wording
// there has to be made here too.
const std::string Shaders =
    "shader objects (OpenGL 2.0, or GL_ARB_shader_objects, GL_ARB_vertex_shader and GL_ARB_fragment_shader)";
const std::string CubeMaps = "cube maps (OpenGL 1.3 or GL_ARB_texture_cube_map)";
const std::string Mipmaps = "automatic mipmaps (OpenGL 1.4 or GL_SGIS_generate_mipmap)";
const std::string Multitexture = "multitexture (OpenGL 1.3 or GL_ARB_multitexture)";
// A plain C string, unlike the texts above, because it fills the Extensions field of a case.
const char* const ShaderExtensions = "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader";

// Missing is compared as a vector, so its order counts: shaders, cube maps, mipmaps, multitexture.
// An empty list means that the context has everything required.
struct TRequirementCase {
  const char* What;
  const char* Version;
  const char* Extensions;
  std::vector<std::string> Missing;
};

TEST(GLRequirements, FeaturesComeFromTheVersionOrTheirExtensions) {
  const TRequirementCase Cases[] = {
      {"Mesa's compatibility profile", "4.5 (Compatibility Profile) Mesa 22.3.6", "", {}},
      {"exactly 2.0", "2.0", nullptr, {}},
      {"2.1 with a vendor suffix", "2.1 Mesa 22.3.6", "", {}},
      {"a two-digit minor is read whole (1.10 is past 1.4, short of 2.0)", "1.10", "", {Shaders}},
      {"1.2 without extensions", "1.2 Mesa 22.3.6", "", {Shaders, CubeMaps, Mipmaps, Multitexture}},
      {"1.2 with every extension", "1.2",
       "GL_ARB_multitexture GL_ARB_texture_cube_map GL_SGIS_generate_mipmap GL_ARB_shader_objects "
       "GL_ARB_vertex_shader GL_ARB_fragment_shader",
       {}},
      {"1.3 brings cube maps and multitexture", "1.3.1", "", {Shaders, Mipmaps}},
      {"1.4 brings automatic mipmaps", "1.4", "", {Shaders}},
      {"1.5 with the shader extensions", "1.5", ShaderExtensions, {}},
      {"shader objects need all three extensions", "1.5", "GL_ARB_shader_objects GL_ARB_vertex_shader", {Shaders}},
      {"names are whole words", "1.2",
       "GL_ARB_texture_cube_map_array GL_EXT_ARB_multitexture GL_SGIS_generate_mipmapX", {Shaders, CubeMaps, Mipmaps, Multitexture}},
      {"the last word of the list counts", "1.4", "GL_EXT_foo GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader", {}},
      {"no version string", nullptr, "GL_ARB_multitexture", {Shaders, CubeMaps, Mipmaps}},
      {"an OpenGL ES version is not desktop GL", "OpenGL ES 3.2 Mesa", "", {Shaders, CubeMaps, Mipmaps, Multitexture}},
  };
  // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it; What names
  // the row in the failure.
  for (const TRequirementCase& Case : Cases)
    EXPECT_EQ(MissingGLFeatures(Case.Version, Case.Extensions), Case.Missing) << Case.What;
}

// Features taken when the context needs them: mipmaps on request (core from 3.0, or the
// framebuffer-object extension) and pixel pack buffers (core from 2.1, or their extension),
// each extension as a whole word.
TEST(GLRequirements, OptionalFeaturesByVersionOrExtension) {
  using TFeature = bool (*)(const char*, const char*);
  // Both functions have the same signature, so one table can drive them. Within this test the name
  // Mipmaps means the function and hides the text of that name above.
  const TFeature Mipmaps = GeneratesMipmapsOnRequest, PixelBuffers = ReadsPixelsIntoBuffers;
  struct TCase {
    const char* What;
    TFeature Feature;
    const char* Version;
    const char* Extensions;
    bool Expected;
  };
  // The two thresholds differ: 2.1 is enough for pixel buffers but not for mipmaps, which need
  // 3.0. "1.10" falls short of 2.1 because the major number decides before the minor one, although
  // 10 is more than 1. GL_EXT_framebuffer_object is turned down because it brings
  // glGenerateMipmapEXT, not glGenerateMipmap.
  const TCase Cases[] = {
      {"mipmaps: 2.1 alone", Mipmaps, "2.1 Mesa 22.3.6", "GL_ARB_multitexture", false},
      {"mipmaps: 3.0", Mipmaps, "3.0 Mesa", "", true},
      {"mipmaps: 4.5 compatibility", Mipmaps, "4.5 (Compatibility Profile) Mesa 22.3.6", nullptr, true},
      {"mipmaps: 2.1 with the extension", Mipmaps, "2.1", "GL_EXT_foo GL_ARB_framebuffer_object", true},
      {"mipmaps: a longer name is not the extension", Mipmaps, "2.1", "GL_ARB_framebuffer_object_srgb", false},
      {"mipmaps: the EXT extension names another call", Mipmaps, "2.1", "GL_EXT_framebuffer_object", false},
      {"mipmaps: no strings", Mipmaps, nullptr, nullptr, false},
      {"mipmaps: OpenGL ES is not desktop GL", Mipmaps, "OpenGL ES 3.2 Mesa", "", false},
      {"pixel buffers: 2.0 alone", PixelBuffers, "2.0 Mesa", "GL_ARB_multitexture", false},
      {"pixel buffers: 2.1", PixelBuffers, "2.1 Mesa 22.3.6", nullptr, true},
      {"pixel buffers: a two-digit minor is read whole (1.10 is short of 2.1)", PixelBuffers, "1.10", "", false},
      {"pixel buffers: 2.0 with the extension", PixelBuffers, "2.0", "GL_EXT_foo GL_ARB_pixel_buffer_object", true},
      {"pixel buffers: a longer name is not the extension", PixelBuffers, "2.0", "GL_ARB_pixel_buffer_object_x", false},
      {"pixel buffers: no strings", PixelBuffers, nullptr, nullptr, false},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Feature(Case.Version, Case.Extensions), Case.Expected) << Case.What;
}

// Mesa's context has everything, by its strings; and the features are real, not stubs.
TEST(GLRequirements, MesaContextOffersEveryFeature) {
  // Has to stand before the first GL call, since glGetString needs a current context, and stays in
  // scope until the test ends.
  THiddenGLContext Context;
  const char* Version = reinterpret_cast<const char*>(GL.glGetString(GL_VERSION));
  // The single extension string exists in a compatibility context; a core profile of 3.1 or later
  // refuses this query. The result is not asserted, as the checks below accept a null list, as the
  // tables above show.
  const char* Extensions = reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS));
  ASSERT_NE(Version, nullptr);
  EXPECT_TRUE(MissingGLFeatures(Version, Extensions).empty()) << Version;
  EXPECT_TRUE(GeneratesMipmapsOnRequest(Version, Extensions)) << Version;
  EXPECT_TRUE(ReadsPixelsIntoBuffers(Version, Extensions)) << Version;
  // A refused query leaves the variable untouched, so starting at 0 makes the comparison with 64
  // fail if cube maps are not really there.
  GLint CubeSide = 0;
  GL.glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &CubeSide);
  EXPECT_GE(CubeSide, 64);
  // Calls a multitexture function through the loaded table, so a name that resolved to nothing
  // usable would show here.
  GL.glActiveTexture(GL_TEXTURE0);
  // GL keeps an error until it is read, so this one check also covers the string and cube map
  // queries above.
  EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
