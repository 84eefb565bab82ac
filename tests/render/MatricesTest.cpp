// The front end's matrices are the numbers GL's own matrix stack gives for the transforms the
// scene has always made: each is built here with GL's and GLU's calls on a real context, read
// back with glGetDoublev and compared with the CPU's, element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/GLEntryPoints.h"
#include "scene/Camera.h"
#include "scene/FrameBuilder.h"
#include "scene/Placements.h"
#include "tests/render/RenderFixtures.h"

namespace {

class Matrices : public ResetSceneGLTest {};

// Calls runs on an identity matrix pushed onto Mode's stack, and the pop puts the earlier matrix
// back. Calls must leave the matrix mode alone and balance its own pushes, or the wrong matrix is
// read or popped. Modelview is current on return.
TMatrix4 ByGL(GLenum Mode, const std::function<void()>& Calls) {
  GL.glMatrixMode(Mode);
  GL.glPushMatrix();
  GL.glLoadIdentity();
  Calls();
  TMatrix4 M;
  // GL writes sixteen doubles column by column, so the element numbers in failure messages count
  // down the columns.
  GL.glGetDoublev(Mode == GL_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, M.M.data());
  GL.glPopMatrix();
  GL.glMatrixMode(GL_MODELVIEW);
  return M;
}

// To 1e-5 of the matrix's own scale: GL works in single precision, so an element that
// cancels to nothing (a translation turned by a quarter) keeps GL's rounding of the large
// terms it came from.
void ExpectSame(const TMatrix4& Cpu, const TMatrix4& Gl, const std::string& What) {
  // Starting at 1 keeps the tolerance from falling below 1e-5; a largest element of 1610 widens it
  // to 0.0161.
  double Largest = 1;
  for (double E : Gl.M) Largest = std::max(Largest, std::fabs(E));
  for (int I = 0; I < 16; ++I) EXPECT_NEAR(Cpu.M[I], Gl.M[I], 1e-5 * Largest) << What << ", element " << I;
}

TEST_F(Matrices, ProjectionAndViewAreGLUs) {
  // Wide, square and tall views. The cast to double matters: in integers 700 / 1000 would be 0.
  for (const auto& Size : {std::make_pair(1920, 1080), std::make_pair(512, 512), std::make_pair(700, 1000)})
    ExpectSame(SceneProjection(Size.first, Size.second),
               ByGL(GL_PROJECTION, [&] { GL.gluPerspective(60.0, double(Size.first) / Size.second, 0.05, 2000.0); }),
               "projection");
  for (const TEyePos Eye : {TEyePos{-120, 80, 150}, TEyePos{3, -250, -40}, TEyePos{0.5, 0.25, 60}})
    ExpectSame(CameraView(Eye), ByGL(GL_MODELVIEW, [&] { GL.gluLookAt(Eye.X, Eye.Y, Eye.Z, 0, 0, 0, 0, 0, 2); }),
               "view");
}

TEST_F(Matrices, EveryModelIsPlacedAsGLsCallsPlaceIt) {
  TPlanetMotion Planets;
  // Each body gets its own angle, the first 1037.25 degrees, so a mix-up of bodies shows and
  // angles beyond full turns are covered.
  for (int Body = 0; Body < BodyCount; ++Body) Planets.Angles[Body] = 37.25 * (Body + 1) + 1000;
  const TEyePos Eye = {-120, 80, 150};
  const TMatrix4 View = CameraView(Eye);
  const auto Look = [&] { GL.gluLookAt(Eye.X, Eye.Y, Eye.Z, 0, 0, 0, 0, 0, 2); };

  // GL multiplies each call on the right, so Look comes first and the last call acts first on a
  // vertex, matching View * Model.
  ExpectSame(View * TableModel(), ByGL(GL_MODELVIEW, [&] {
               Look();
               GL.glTranslatef(150, -70, -100);
               // GL normalises the axis, so (90, 0, 0) is the plain x axis.
               GL.glRotatef(90, 90, 0, 0);
               GL.glScalef(10, 10, 10);
             }), "table");
  const double Spin = Planets.Angles[EarthBody];
  ExpectSame(View * Teapot1Model(Planets), ByGL(GL_MODELVIEW, [&] {
               Look();
               GL.glTranslatef(120, 0, -60);
               GL.glRotatef(90, 1, 0, 0);
               // This translation and its opposite after the rotation make the spin turn about the
               // line through (4, 0, 4) parallel to y, instead of about the origin.
               GL.glTranslatef(4, 0, 4);
               GL.glRotated(Spin, 0, 1, 0);
               GL.glTranslatef(-4, 0, -4);
               GL.glScalef(1.5f, 1.5f, 1.5f);
             }), "first teapot");
  ExpectSame(View * Teapot2Model(Planets), ByGL(GL_MODELVIEW, [&] {
               Look();
               GL.glTranslatef(100, -40, -20);
               GL.glRotatef(90, 1, 0, 0);
               GL.glTranslatef(4, 0, 4);
               // The same angle as the first teapot's, turned the other way.
               GL.glRotatef(static_cast<float>(-Spin), 0, 1, 0);
               GL.glTranslatef(-4, 0, -4);
               GL.glScalef(1.5f, 1.5f, 1.5f);
             }), "second teapot");
  ExpectSame(View * RoomModel(), ByGL(GL_MODELVIEW, [&] {
               Look();
               // Model coordinates 0 to 1 become -805 to 805 in x and y, and -305 to 1305 in z.
               GL.glTranslatef(-805, -805, -305);
               GL.glScalef(1610, 1610, 1610);
             }), "room");

  // Each body in its parent's frame, as the stack nests them.
  const std::function<void(int)> PlaceByGL = [&](int Body) {
    const TBody& B = Bodies[Body];
    // The parent's calls go first, so its turn, offset, scale and upright turn carry over to the
    // child. The recursion stops at the sun, whose own transform is not applied to the bodies
    // round it.
    if (B.Parent != SunBody && B.Parent != NoParent) PlaceByGL(B.Parent);
    if (B.Parent == NoParent) return;
    GL.glRotated(Planets.Angles[Body], 0, 0, 1);
    // The offset runs along both x and y, so a radius of 10 puts the body about 14.1 from the
    // parent's origin, in the parent's scaled units.
    GL.glTranslatef(B.OrbitRadius, B.OrbitRadius, 0);
    GL.glScalef(B.Scale, B.Scale, B.Scale);
    if (B.Upright) GL.glRotatef(90, 1, 0, 0);
  };
  const std::vector<TPlacedModel> Placed = BodyModels(Planets);
  ASSERT_EQ(Placed.size(), static_cast<size_t>(BodyCount));
  for (const TPlacedModel& Model : Placed) {
    // The body is found from the slot, so the order of the list does not matter.
    const int Body = Model.Slot - FirstBodySlot;
    ExpectSame(View * Model.Model, ByGL(GL_MODELVIEW, [&] {
                 Look();
                 PlaceByGL(Body);
               }), Bodies[Body].Name);
  }
}

TEST_F(Matrices, CubeFacesAreTheCaptureTurnsGLMakes) {
  // Up to two turns for each face, as angle and axis; an angle of 0 marks an unused entry, skipped
  // below.
  const float Turns[CubeFaceCount][2][4] = {
      {{90, 0, 1, 0}, {180, 1, 0, 0}}, {{-90, 0, 1, 0}, {180, 1, 0, 0}}, {{-90, 1, 0, 0}, {0, 0, 0, 0}},
      {{90, 1, 0, 0}, {0, 0, 0, 0}},   {{180, 1, 0, 0}, {0, 0, 0, 0}},   {{180, 0, 0, 1}, {0, 0, 0, 0}}};
  for (int Face = 0; Face < CubeFaceCount; ++Face)
    ExpectSame(CubeFaceView(Face, CubeCapturePoint), ByGL(GL_MODELVIEW, [&] {
                 for (const auto& Turn : Turns[Face])
                   if (Turn[0] != 0) GL.glRotatef(Turn[0], Turn[1], Turn[2], Turn[3]);
                 GL.glRotatef(90, 1, 0, 0);
                 GL.glTranslatef(120, 0, -40);
                 // Applied first to a vertex: p becomes (120, 0, -40) - p, which brings the point
                 // (120, 0, -40) to the origin and mirrors the world.
                 GL.glScalef(-1, -1, -1);
               }), "face " + std::to_string(Face));
}

}  // namespace
