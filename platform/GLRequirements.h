// What the system needs of a GL context beyond its entry points' names, judged from the
// context's own GL_VERSION and GL_EXTENSIONS strings. Under GLX a name lookup answers for
// any name (with a stub that crashes when called), so only these strings tell whether the
// context can run the shader programs, the cube map and its automatic mipmaps, and the
// texture-unit selection.
#pragma once

#include <string>
#include <vector>

// The features Version and Extensions lack, each described with what would provide it
// ("cube maps (OpenGL 1.3 or GL_ARB_texture_cube_map)"); empty when nothing is missing.
// Version is GL_VERSION as the context reports it ("2.1 Mesa 22.3.6"); Extensions is the
// space-separated GL_EXTENSIONS list. Either may be null (read as version 0.0, or as no
// extensions).
std::vector<std::string> MissingGLFeatures(const char* Version, const char* Extensions);

// Whether the context builds a texture's mipmaps on request (glGenerateMipmap): OpenGL 3.0 or
// GL_ARB_framebuffer_object. The same strings as above; either may be null.
bool GeneratesMipmapsOnRequest(const char* Version, const char* Extensions);

// Whether the context reads pixels into buffer objects (GL_PIXEL_PACK_BUFFER): OpenGL 2.1 or
// GL_ARB_pixel_buffer_object. The same strings as above; either may be null.
bool ReadsPixelsIntoBuffers(const char* Version, const char* Extensions);
