// The textures the passes render into: the passes draw into the lower-left corner of the
// back buffer and copy from there with glCopyTexImage2D (there are no framebuffer objects).
#pragma once

#include <GL/gl.h>

#include "render/gl1/SceneState.h"

// Their names are SceneResources.SceneTexture, BlurTexture, BloomTexture and CubeMapTexture.

// The six faces in capture order: +X, -X, +Y, -Y, +Z, -Z.
extern const GLenum CubeFaceTargets[6];

// Each makes one 256 x 256 RGB texture with linear filters and stores its name in
// SceneResources.
void CreateBloomTexture();
void CreateBlurTexture();
void CreateSceneTexture();

// Sets reflection-map coordinate generation for s, t and r (generation itself stays off),
// then makes the 64 x 64 cube map with mipmaps rebuilt on every redefinition. Leaves it
// bound to the cube-map target of the active unit, with cube-map texturing off.
void CreateCubeMapTexture();

// Around the copies of a whole cube map (CubeMapTexture bound to the cube-map target): the
// copies in between leave the mipmap chain as it was, and the end rebuilds it once for all six
// faces. Afterwards, as before, every redefinition of a face rebuilds the chain. Where the
// context cannot build mipmaps on request both do nothing and every copy rebuilds the chain.
void BeginCubeFaceCopies();
void EndCubeFaceCopies();

// The three render textures in the order start-up makes them (bloom, blur, scene), then the
// cube map; the last GL step of start-up.
void CreateRenderTargets();

// Clears colour and depth in the lower-left Size x Size pixels only, where the passes draw
// before they copy. glClear ignores the viewport: unconfined, every offscreen clear would
// clear the whole window, which the final view clears again anyway. Leaves the scissor test
// off.
void ClearCorner(int Size);
