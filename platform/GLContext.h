// The rendering context: loading the GL libraries by name, creating a context with the
// system's fixed pixel format on a window's drawable, making it current and resolving the
// entry points into the `GL` table (platform/GLEntryPoints.h).
#pragma once

#include <string>

// Opaque handles, so that code above the platform never sees a window-system type.
struct TDrawable;                       // the window's GL drawable (its "device context")
using HDC = TDrawable*;
struct TRenderingContext;               // a GL rendering context
using HGLRC = TRenderingContext*;

struct TPixelFormat {
  bool DoubleBuffer = true;
  int ColorBits = 32;   // red, green and blue at 8 bits each; no alpha planes
  int DepthBits = 24;
  int StencilBits = 0;
  int AccumBits = 0;
  int AuxBuffers = 0;
};

// Loads the GL and GLU libraries by name ("libGL.so.1", "libGLU.so.1") and resolves the GLU
// entry points. Also keeps every floating-point exception masked, as GL drivers expect.
// False (with the reason on standard error) when either library cannot be loaded.
bool LoadGLLibraries(const std::string& GLLibrary, const std::string& GLULibrary);

// Asks for Format on a compatibility-profile context of at least OpenGL 2.0 on DC; when
// the driver refuses that, for a plain context of whatever version it has (which
// `ActivateGLContext` then judges). Throws EOrreryError carrying the window system's
// message when no context can be made.
HGLRC CreateGLContext(HDC DC, const TPixelFormat& Format);

// Makes RC current on DC and resolves every entry point into `GL`. Throws EOrreryError with
// "DC must not be 0" or "RC must not be 0" for a null handle; names the features the
// context's version and extensions lack (platform/GLRequirements.h), and any required entry
// point the window system reports missing.
void ActivateGLContext(HDC DC, HGLRC RC);

// wglMakeCurrent(0, 0): no context is current afterwards.
void DeactivateGLContext();
void DeleteGLContext(HGLRC RC);
void SwapGLBuffers(HDC DC);

// Sets the window-system attributes of Format; a window must be created after this call
// for its visual to match (SDL chooses the visual when the window is made).
void ApplyPixelFormat(const TPixelFormat& Format);
