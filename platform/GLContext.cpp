#include "platform/GLContext.h"

#include "platform/GLInfo.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fenv.h>

#include <cstdio>
#include <string>

#include "platform/Errors.h"
#include "platform/GLEntryPoints.h"
#include "platform/GLRequirements.h"

TGLEntryPoints GL;

namespace {

void* GLLibraryHandle = nullptr;
void* GLULibraryHandle = nullptr;

SDL_Window* WindowOf(HDC DC) { return reinterpret_cast<SDL_Window*>(DC); }
SDL_GLContext ContextOf(HGLRC RC) { return reinterpret_cast<SDL_GLContext>(RC); }

void* ResolveGL(const char* Name) {
  void* Address = SDL_GL_GetProcAddress(Name);
  if (!Address && GLLibraryHandle) Address = dlsym(GLLibraryHandle, Name);
  return Address;
}

template <typename T>
void Assign(T& Slot, void* Address) {
  Slot = reinterpret_cast<T>(Address);
}

}  // namespace

bool LoadGLLibraries(const std::string& GLLibrary, const std::string& GLULibrary) {
  // Drivers and GLU rely on IEEE results (infinities, NaNs) instead of traps.
  fedisableexcept(FE_ALL_EXCEPT);

  // Each call loads the libraries it names (dlopen hands back the same handle for a library
  // that is already loaded); a library stays loaded for the rest of the process.
  void* GLHandle = dlopen(GLLibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!GLHandle) {
    std::fprintf(stderr, "orrery: cannot load the OpenGL library %s: %s\n", GLLibrary.c_str(),
                 dlerror());
    return false;
  }
  void* GLUHandle = dlopen(GLULibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!GLUHandle) {
    std::fprintf(stderr, "orrery: cannot load the GLU library %s: %s\n", GLULibrary.c_str(),
                 dlerror());
    return false;
  }
  GLLibraryHandle = GLHandle;
  GLULibraryHandle = GLUHandle;
#define ORRERY_RESOLVE_GLU(name)                                                            \
  Assign(GL.name, dlsym(GLULibraryHandle, #name));                                        \
  if (!GL.name) {                                                                           \
    std::fprintf(stderr, "orrery: %s lacks %s\n", GLULibrary.c_str(), #name);              \
    return false;                                                                           \
  }
  ORRERY_GLU(ORRERY_RESOLVE_GLU)
#undef ORRERY_RESOLVE_GLU
  return true;
}

void ApplyPixelFormat(const TPixelFormat& Format) {
  const int ChannelBits = Format.ColorBits >= 24 ? 8 : Format.ColorBits / 3;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, ChannelBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, ChannelBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, ChannelBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, Format.DepthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, Format.StencilBits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, Format.AccumBits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, Format.AccumBits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, Format.AccumBits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, Format.AccumBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, Format.DoubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

HGLRC CreateGLContext(HDC DC, const TPixelFormat& Format) {
  if (!DC) throw EOrreryError("DC must not be 0");
  ApplyPixelFormat(Format);
  SDL_GLContext Context = SDL_GL_CreateContext(WindowOf(DC));
  if (!Context) {
    // A driver below OpenGL 2.0 refuses the versioned request outright, which says nothing
    // of why. A plain request takes whatever version it has; `ActivateGLContext` then names
    // what that version lacks.
    const std::string Refusal = SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Context = SDL_GL_CreateContext(WindowOf(DC));
    ApplyPixelFormat(Format);
    if (!Context) throw EOrreryError("Cannot create the OpenGL context: " + Refusal);
  }
  return reinterpret_cast<HGLRC>(Context);
}

void ActivateGLContext(HDC DC, HGLRC RC) {
  if (!DC) throw EOrreryError("DC must not be 0");
  if (!RC) throw EOrreryError("RC must not be 0");
  if (SDL_GL_MakeCurrent(WindowOf(DC), ContextOf(RC)) != 0)
    throw EOrreryError(std::string("Cannot make the OpenGL context current: ") + SDL_GetError());

  std::string Missing;
#define ORRERY_RESOLVE_REQUIRED(name)                                                       \
  Assign(GL.name, ResolveGL(#name));                                                        \
  if (!GL.name) Missing += std::string(Missing.empty() ? "" : ", ") + #name;
  ORRERY_GL_REQUIRED(ORRERY_RESOLVE_REQUIRED)
#undef ORRERY_RESOLVE_REQUIRED
#define ORRERY_RESOLVE_OPTIONAL(name) Assign(GL.name, ResolveGL(#name));
  ORRERY_GL_OPTIONAL(ORRERY_RESOLVE_OPTIONAL)
#undef ORRERY_RESOLVE_OPTIONAL
  // A null address is a real answer only where the window system gives one (EGL, some
  // drivers); GLX hands out a stub for any name. So the context's own version and
  // extension strings decide whether it has what the frame needs.
  if (GL.glGetString) {
    const auto Text = [](GLenum Name) { return reinterpret_cast<const char*>(GL.glGetString(Name)); };
    const char* Version = Text(GL_VERSION);
    std::string Features;
    for (const std::string& Feature : MissingGLFeatures(Version, Text(GL_EXTENSIONS)))
      Features += (Features.empty() ? "" : ", ") + Feature;
    if (!Features.empty())
      throw EOrreryError("The OpenGL implementation lacks " + Features + "; it reports OpenGL " +
                         (Version ? Version : "(no version)"));
  }
  if (!Missing.empty()) throw EOrreryError("The OpenGL implementation lacks " + Missing);
  NoteContextTextureSide(GLDrawingLimits().TextureSide);
}

void DeactivateGLContext() {
  SDL_GL_MakeCurrent(nullptr, nullptr);
  NoteContextTextureSide(0);
}

void DeleteGLContext(HGLRC RC) {
  if (RC) SDL_GL_DeleteContext(ContextOf(RC));
}

void SwapGLBuffers(HDC DC) {
  if (DC) SDL_GL_SwapWindow(WindowOf(DC));
}
