// The keys' overlay draws its text and leaves every piece of GL state it changes as it found
// it, whatever that was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/GLEntryPoints.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/KeysOverlay.h"
#include "tests/render/RenderFixtures.h"

namespace {

constexpr GLenum Capabilities[] = {GL_DEPTH_TEST, GL_LIGHTING,     GL_TEXTURE_2D,    GL_TEXTURE_CUBE_MAP,
                                   GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_CULL_FACE,
                                   GL_FOG,        GL_ALPHA_TEST,   GL_SCISSOR_TEST,  GL_BLEND};

struct TOverlaidState {
  std::vector<bool> Enabled;
  GLint BlendSource = 0, BlendDestination = 0, MatrixMode = 0;
  std::array<GLfloat, 4> Colour{};

  static TOverlaidState Read() {
    TOverlaidState State;
    for (const GLenum Capability : Capabilities) State.Enabled.push_back(GL.glIsEnabled(Capability) == GL_TRUE);
    GL.glGetIntegerv(GL_BLEND_SRC, &State.BlendSource);
    GL.glGetIntegerv(GL_BLEND_DST, &State.BlendDestination);
    GL.glGetIntegerv(GL_MATRIX_MODE, &State.MatrixMode);
    GL.glGetFloatv(GL_CURRENT_COLOR, State.Colour.data());
    return State;
  }
  bool operator==(const TOverlaidState& Other) const {
    return Enabled == Other.Enabled && BlendSource == Other.BlendSource &&
           BlendDestination == Other.BlendDestination && MatrixMode == Other.MatrixMode && Colour == Other.Colour;
  }
};

class KeysOverlay : public GLTest {};

TEST_F(KeysOverlay, DrawsItsTextAndPutsBackTheStateItFound) {
  // Two states unlike each other and unlike what the overlay sets: every capability on, then
  // every one off, with other blend functions, colours and matrix modes.
  for (const bool On : {true, false}) {
    SCOPED_TRACE(On ? "capabilities on" : "capabilities off");
    UseProgram(0);
    for (const GLenum Capability : Capabilities) On ? GL.glEnable(Capability) : GL.glDisable(Capability);
    GL.glBlendFunc(On ? GL_DST_COLOR : GL_ONE, On ? GL_SRC_COLOR : GL_ONE);
    // These values are exact binary fractions, so the snapshots can compare colours with plain
    // equality and no rounding allowance.
    GL.glColor4f(0.25f, On ? 0.5f : 0.75f, 0.125f, 0.625f);
    GL.glMatrixMode(On ? GL_TEXTURE : GL_PROJECTION);
    // Taken after the last setup call and before the overlay draws; state changed in between that
    // the snapshot holds would be blamed on the overlay.
    const TOverlaidState Before = TOverlaidState::Read();

    GL.glClearColor(0, 0, 0, 1);
    GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawKeysOverlay({"F1 keys", "Esc quit"}, 128, 64);
    std::vector<uint8_t> Pixels(128 * 64 * 3);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, 128, 64, GL_RGB, GL_UNSIGNED_BYTE, Pixels.data());
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    int Lit = 0;
    // A pixel counts when red and green both exceed 200, each true result adding 1. The clear is
    // black, so the count starts from nothing; blue is not looked at.
    for (size_t I = 0; I < Pixels.size(); I += 3) Lit += Pixels[I] > 200 && Pixels[I + 1] > 200;
    EXPECT_GT(Lit, 50) << "no white text drawn";

    EXPECT_TRUE(TOverlaidState::Read() == Before);
    // GL holds an error until it is read, so one raised by the setup calls of this pass would show
    // up here too.
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
  }
  // GL's initial blend function, colour and matrix mode come back here, even after a failed
  // expectation, since EXPECT does not end the test.
  for (const GLenum Capability : Capabilities) GL.glDisable(Capability);
  GL.glBlendFunc(GL_ONE, GL_ZERO);
  GL.glColor4f(1, 1, 1, 1);
  GL.glMatrixMode(GL_MODELVIEW);
}

}  // namespace
