/*
 * Decides what a GL context can do from its version and extension strings alone, without calling
 * GL. The version text becomes a pair of numbers and the extension list is searched word by word;
 * a feature counts as present when the version is high enough or when the extensions named for it
 * are listed. MissingGLFeatures applies this rule to a table, the two functions after it to one
 * feature each.
 */
#include "platform/GLRequirements.h"

#include <cstring>

namespace {

struct TGLVersion {
  int Major = 0;
  int Minor = 0;
  // Minor counts only when Major is equal: 3.0 is at least 2.1, although 0 is less than 1.
  bool AtLeast(int WantedMajor, int WantedMinor) const {
    return Major > WantedMajor || (Major == WantedMajor && Minor >= WantedMinor);
  }
};

// "major.minor" at the start of the string, as desktop GL reports it; anything else is 0.0.
TGLVersion ParseVersion(const char* Text) {
  TGLVersion Version;
  if (!Text) return Version;
  const char* P = Text;
  int Major = 0, Minor = 0;
  if (*P < '0' || *P > '9') return Version;
  while (*P >= '0' && *P <= '9') Major = Major * 10 + (*P++ - '0');
  // Version is filled only once both numbers are read, so "2" or "2." stays 0.0, while "2.1 Mesa"
  // stops at the space and gives 2.1.
  if (*P++ != '.' || *P < '0' || *P > '9') return Version;
  while (*P >= '0' && *P <= '9') Minor = Minor * 10 + (*P++ - '0');
  Version.Major = Major;
  Version.Minor = Minor;
  return Version;
}

// Whole-word membership: GL_ARB_shader_objects must not match GL_ARB_shader_objects2.
bool HasExtension(const char* List, const char* Name) {
  if (!List) return false;
  const size_t Length = std::strlen(Name);
  // A hit inside a longer word does not end the search: in "A_B2 A_B" the first hit for A_B fails
  // on the 2, and the second one counts.
  for (const char* P = List; (P = std::strstr(P, Name)) != nullptr; P += Length) {
    const bool StartsWord = P == List || P[-1] == ' ';
    const bool EndsWord = P[Length] == ' ' || P[Length] == '\0';
    if (StartsWord && EndsWord) return true;
  }
  return false;
}

struct TFeature {
  const char* Description;  // what is missing, and what would provide it
  int Major, Minor;         // the core version that brought it
  const char* Extensions[3];  // or all of these (null-terminated list)
};

const TFeature Features[] = {
    {"shader objects (OpenGL 2.0, or GL_ARB_shader_objects, GL_ARB_vertex_shader and "
     "GL_ARB_fragment_shader)",
     2, 0, {"GL_ARB_shader_objects", "GL_ARB_vertex_shader", "GL_ARB_fragment_shader"}},
    {"cube maps (OpenGL 1.3 or GL_ARB_texture_cube_map)", 1, 3, {"GL_ARB_texture_cube_map"}},
    {"automatic mipmaps (OpenGL 1.4 or GL_SGIS_generate_mipmap)", 1, 4, {"GL_SGIS_generate_mipmap"}},
    {"multitexture (OpenGL 1.3 or GL_ARB_multitexture)", 1, 3, {"GL_ARB_multitexture"}},
};

}  // namespace

std::vector<std::string> MissingGLFeatures(const char* VersionText, const char* Extensions) {
  const TGLVersion Version = ParseVersion(VersionText);
  std::vector<std::string> Missing;
  for (const TFeature& Feature : Features) {
    if (Version.AtLeast(Feature.Major, Feature.Minor)) continue;
    bool All = true;
    // Slots without an initialiser in the table are null, and are skipped.
    for (const char* Name : Feature.Extensions)
      if (Name && !HasExtension(Extensions, Name)) All = false;
    if (!All) Missing.push_back(Feature.Description);
  }
  return Missing;
}

bool GeneratesMipmapsOnRequest(const char* VersionText, const char* Extensions) {
  return ParseVersion(VersionText).AtLeast(3, 0) ||
         HasExtension(Extensions, "GL_ARB_framebuffer_object");
}

bool ReadsPixelsIntoBuffers(const char* VersionText, const char* Extensions) {
  return ParseVersion(VersionText).AtLeast(2, 1) || HasExtension(Extensions, "GL_ARB_pixel_buffer_object");
}
