#include "render/Scene.h"

#include <iostream>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "render/AnimationState.h"
#include "render/Room.h"
#include "render/TexelPassThrough.h"
#include "render/ViewCulling.h"

std::array<std::unique_ptr<T3DModel>, ModelCount> Models;

const char* const ModelFiles[ModelCount] = {
    "stol.3ds",    "mirror.3ds",  "sun.3ds",    "moon.3ds",   "mercury.3ds",
    "venus.3ds",   "earth.3ds",   "mars.3ds",   "jupiter.3ds", "saturn.3ds",
    "uran.3ds",    "neptun.3ds",  "teapot.3ds"};

namespace {

enum TSlot { SlotTable = 0, SlotSun = 2, SlotMoon = 3, SlotEarth = 6, SlotTeapot = 12 };

// The frames in which the planets race: both bounds exclusive.
constexpr int FastWindowAfter = 1170;
constexpr int FastWindowBefore = 2440;

struct TBody {
  int Slot;
  double* Angle;
  float Radius;  // the body sits at (r, r, 0) in its rotating frame: r * sqrt(2) from the sun
  float Scale;
  bool Upright;  // Jupiter and Saturn turn 90 degrees about x
  double NormalStep, FastStep;
};

// Mars's r is smaller than the Earth's; in fast mode the Earth (and the teapots) stand still.
const TBody Bodies[] = {
    {4, &MercuryAngle, 19.4f, 0.0185f, false, 1.6, 20},
    {5, &VenusAngle, 25.8f, 0.047f, false, 1.2, 2},
    {SlotEarth, &EarthAngle, 29.8f, 0.1f, false, 1.0, 0},
    {7, &MarsAngle, 27, 0.0235f, false, 0.8, 1},
    {8, &JupiterAngle, 45.9f, 0.59f, true, 0.45, 4},
    {9, &SaturnAngle, 78, 0.47f, true, 0.33, 6},
    {10, &UranusAngle, 100, 0.2f, false, 0.23, 4},
    {11, &NeptuneAngle, 130, 0.19f, false, 0.18, 2},
};
constexpr double MoonNormalStep = 13, MoonFastStep = 10;

bool InFastWindow(int AtFrame) { return AtFrame > FastWindowAfter && AtFrame < FastWindowBefore; }

void AdvanceAngles(bool FastMode) {
  if (!PlanetsRunning) return;
  for (const TBody& Body : Bodies) *Body.Angle += FastMode ? Body.FastStep : Body.NormalStep;
  MoonAngle += FastMode ? MoonFastStep : MoonNormalStep;
}

void DrawSlot(int Slot) {
  T3DModel* Model = Models[static_cast<size_t>(Slot)].get();
  if (!Model) return;
  // In the cube-map faces most bodies are out of sight: skipped, with the state they leave.
  if (ViewCullingOn() && OutsideView(*Model))
    Model->LeaveStateOfDraw();
  else
    Model->Draw();
}

}  // namespace

void LoadModels() {
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    Models[static_cast<size_t>(Slot)] = std::make_unique<T3DModel>();
    // The loader has shown its own message where it has one; this line says which body
    // will be missing from the scene.
    if (!Models[static_cast<size_t>(Slot)]->LoadFromFile(ModelFiles[Slot]))
      std::cerr << "orrery: \"" << ModelFiles[Slot]
                << "\" could not be loaded; its model stays empty" << std::endl;
  }
}

void ReleaseModels() {
  for (auto& Model : Models) Model.reset();
}

void DrawScene() {
  // Under the scene program the room's texels pass through unlit, so its look does not
  // depend on what was drawn before it, and it is drawn last: it lies behind everything, so
  // the depth test then skips the wall and floor pixels the table and the planets cover,
  // instead of texturing them first and painting over them. Otherwise (its own lighting
  // takes whatever normal is current) it keeps its place at the start.
  const bool RoomLast = SceneProgramCurrent();
  if (!RoomLast) DrawRoom();
  DrawTable();
  DrawSun();
  if (InFastWindow(FrameCount)) {
    PlanetsRunning = true;
    DrawSolarSystem(true);
  } else {
    DrawSolarSystem(false);
  }
  if (RoomLast) DrawRoom();
}

void AdvancePlanetsAsDrawAt(int AtFrame) {
  const bool Fast = InFastWindow(AtFrame);
  if (Fast) PlanetsRunning = true;
  AdvanceAngles(Fast);
}

void DrawSceneAsItStands(bool WithRoom) {
  const auto Room = [WithRoom] {
    if (WithRoom) DrawRoom();
    else LeaveStateOfRoom();
  };
  const bool RoomLast = SceneProgramCurrent();
  if (!RoomLast) Room();
  DrawTable();
  DrawSun();
  DrawBodies();
  if (RoomLast) Room();
}

void DrawSun() {
  GL.glPushMatrix();
  DrawSlot(SlotSun);
  GL.glPopMatrix();
}

void DrawTable() {
  GL.glPushMatrix();
  GL.glTranslatef(150, -70, -100);
  GL.glRotatef(90, 90, 0, 0);
  GL.glScalef(10, 10, 10);
  DrawSlot(SlotTable);
  GL.glPopMatrix();
}

void DrawTeapot1() {
  GL.glPushMatrix();
  GL.glTranslatef(120, 0, -60);
  GL.glRotatef(90, 1, 0, 0);
  GL.glTranslatef(4, 0, 4);
  GL.glRotated(EarthAngle, 0, 1, 0);
  GL.glTranslatef(-4, 0, -4);
  GL.glScalef(1.5f, 1.5f, 1.5f);
  DrawSlot(SlotTeapot);
  GL.glPopMatrix();
}

void DrawTeapot2() {
  GL.glPushMatrix();
  GL.glTranslatef(100, -40, -20);
  GL.glRotatef(90, 1, 0, 0);
  GL.glTranslatef(4, 0, 4);
  GL.glRotatef(static_cast<float>(-EarthAngle), 0, 1, 0);
  GL.glTranslatef(-4, 0, -4);
  GL.glScalef(1.5f, 1.5f, 1.5f);
  DrawSlot(SlotTeapot);
  GL.glPopMatrix();
}

void DrawSolarSystem(bool FastMode) {
  AdvanceAngles(FastMode);
  DrawBodies();
}

void DrawBodies() {
  for (const TBody& Body : Bodies) {
    GL.glPushMatrix();
    GL.glRotated(*Body.Angle, 0, 0, 1);
    GL.glTranslatef(Body.Radius, Body.Radius, 0);
    GL.glScalef(Body.Scale, Body.Scale, Body.Scale);
    if (Body.Upright) GL.glRotatef(90, 1, 0, 0);
    DrawSlot(Body.Slot);
    if (Body.Slot == SlotEarth) {
      // The Moon circles in the Earth's frame: 1.2 * sqrt(2) from it, at 0.01 of its size.
      GL.glRotated(MoonAngle, 0, 0, 1);
      GL.glTranslatef(12, 12, 0);
      GL.glScalef(0.1f, 0.1f, 0.1f);
      DrawSlot(SlotMoon);
    }
    GL.glPopMatrix();
  }
}
