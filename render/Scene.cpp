#include "render/Scene.h"

#include <iostream>

#include "models/Unit3DS.h"
#include "platform/GLEntryPoints.h"
#include "platform/LoadFailures.h"
#include "render/Room.h"
#include "render/TexelPassThrough.h"
#include "render/gl1/ModelDraw.h"
#include "render/ViewCulling.h"

const char* const ModelFiles[ModelCount] = {
    "stol.3ds",    "mirror.3ds",  "sun.3ds",    "moon.3ds",   "mercury.3ds",
    "venus.3ds",   "earth.3ds",   "mars.3ds",   "jupiter.3ds", "saturn.3ds",
    "uran.3ds",    "neptun.3ds",  "teapot.3ds"};

namespace {

enum TSlot { SlotTable = 0, SlotSun = 2, SlotMoon = 3, SlotEarth = 6, SlotTeapot = 12 };

// The frames in which the planets race: both bounds exclusive.
constexpr int FastWindowAfter = 1170;
constexpr int FastWindowBefore = 2440;

}  // namespace

// Mars's r is smaller than the Earth's; in fast mode the Earth (and the teapots) stand still.
const TBodyPlacement BodyPlacements[BodyCount] = {
    {4, &TPlanetMotion::MercuryAngle, 19.4f, 0.0185f, false, 1.6, 20},
    {5, &TPlanetMotion::VenusAngle, 25.8f, 0.047f, false, 1.2, 2},
    {SlotEarth, &TPlanetMotion::EarthAngle, 29.8f, 0.1f, false, 1.0, 0},
    {7, &TPlanetMotion::MarsAngle, 27, 0.0235f, false, 0.8, 1},
    {8, &TPlanetMotion::JupiterAngle, 45.9f, 0.59f, true, 0.45, 4},
    {9, &TPlanetMotion::SaturnAngle, 78, 0.47f, true, 0.33, 6},
    {10, &TPlanetMotion::UranusAngle, 100, 0.2f, false, 0.23, 4},
    {11, &TPlanetMotion::NeptuneAngle, 130, 0.19f, false, 0.18, 2},
};
// 1.2 * sqrt(2) from the Earth in world units, at 0.01 of its model's size.
const TBodyPlacement MoonPlacement = {SlotMoon, &TPlanetMotion::MoonAngle, 12, 0.1f, false, 13, 10};

const TModelPlacement TablePlacement = {150, -70, -100, 10, 0, 0};
const TModelPlacement Teapot1Placement = {120, 0, -60, 1.5f, 4, 4};
const TModelPlacement Teapot2Placement = {100, -40, -20, 1.5f, 4, 4};

namespace {

bool InFastWindow(int AtFrame) { return AtFrame > FastWindowAfter && AtFrame < FastWindowBefore; }

void AdvanceAngles(bool FastMode) {
  TPlanetMotion& Planets = SceneMotion.Planets;
  if (!Planets.PlanetsRunning) return;
  for (const TBodyPlacement& Body : BodyPlacements)
    Planets.*Body.Angle += FastMode ? Body.FastStep : Body.NormalStep;
  Planets.*MoonPlacement.Angle += FastMode ? MoonPlacement.FastStep : MoonPlacement.NormalStep;
}

void DrawSlot(int Slot) {
  T3DModel* Model = SceneResources.Models[static_cast<size_t>(Slot)].get();
  if (!Model) return;
  // In the cube-map faces most bodies are out of sight: skipped, with the state they leave.
  if (ViewCullingOn() && OutsideView(*Model))
    LeaveStateOfModelDraw(*Model);
  else
    DrawModel(*Model);
}

// Moved, turned a quarter about x, spun about the model's y axis through the spin point,
// scaled. The first teapot spins by EarthAngle, the second the other way by the angle in
// single precision.
void DrawTeapotAt(const TModelPlacement& At, bool Reversed) {
  const double Spin = SceneMotion.Planets.EarthAngle;
  GL.glPushMatrix();
  GL.glTranslatef(At.X, At.Y, At.Z);
  GL.glRotatef(90, 1, 0, 0);
  GL.glTranslatef(At.SpinX, 0, At.SpinZ);
  if (Reversed)
    GL.glRotatef(static_cast<float>(-Spin), 0, 1, 0);
  else
    GL.glRotated(Spin, 0, 1, 0);
  GL.glTranslatef(-At.SpinX, 0, -At.SpinZ);
  GL.glScalef(At.Scale, At.Scale, At.Scale);
  DrawSlot(SlotTeapot);
  GL.glPopMatrix();
}

}  // namespace

void LoadModels() {
  auto& Models = SceneResources.Models;
  for (int Slot = 0; Slot < ModelCount; ++Slot) {
    const char* const File = ModelFiles[Slot];
    const TLoadingFile Loading(File);
    T3DModel& Model = *(Models[static_cast<size_t>(Slot)] = std::make_unique<T3DModel>());
    // The loader has shown its own message where it has one; these lines say which body
    // will be missing from the scene, or what is left of it. The pictures become textures as
    // soon as the model is read, also when a texture's error ends its loading.
    bool Loaded;
    try {
      Loaded = Model.LoadFromFile(File);
    } catch (...) {
      UploadModelPictures(Model);
      throw;
    }
    UploadModelPictures(Model);
    if (!Loaded) {
      std::cerr << "orrery: \"" << File << "\" could not be loaded; its model stays empty" << std::endl;
      NoteLoadFailure();
    } else if (Model.LoadOutcome() == TLoadOutcome::StoppedEarly) {
      // A file cut short (or with a broken chunk) keeps what came before the break, silently
      // as far as the loader goes.
      if (Model.ObjectCount() == 0)
        std::cerr << "orrery: \"" << File << "\" breaks off before its first object; its model stays empty"
                  << std::endl;
      else
        std::cerr << "orrery: \"" << File << "\" breaks off after " << Model.ObjectCount()
                  << " object(s); its model keeps what was read before the break" << std::endl;
      NoteLoadFailure();
    }
  }
}

void ReleaseModels() {
  for (auto& Model : SceneResources.Models) {
    if (Model) ReleaseModelPictures(*Model);
    Model.reset();
  }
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
  if (InFastWindow(SceneMotion.FrameCount)) {
    SceneMotion.Planets.PlanetsRunning = true;
    DrawSolarSystem(true);
  } else {
    DrawSolarSystem(false);
  }
  if (RoomLast) DrawRoom();
}

void AdvancePlanetsAsDrawAt(int AtFrame) {
  const bool Fast = InFastWindow(AtFrame);
  if (Fast) SceneMotion.Planets.PlanetsRunning = true;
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
  const TModelPlacement& At = TablePlacement;
  GL.glPushMatrix();
  GL.glTranslatef(At.X, At.Y, At.Z);
  GL.glRotatef(90, 90, 0, 0);  // a quarter about x, the axis given as (90, 0, 0)
  GL.glScalef(At.Scale, At.Scale, At.Scale);
  DrawSlot(SlotTable);
  GL.glPopMatrix();
}

void DrawTeapot1() { DrawTeapotAt(Teapot1Placement, false); }

void DrawTeapot2() { DrawTeapotAt(Teapot2Placement, true); }

void DrawSolarSystem(bool FastMode) {
  AdvanceAngles(FastMode);
  DrawBodies();
}

void DrawBodies() {
  const TPlanetMotion& Planets = SceneMotion.Planets;
  for (const TBodyPlacement& Body : BodyPlacements) {
    GL.glPushMatrix();
    GL.glRotated(Planets.*Body.Angle, 0, 0, 1);
    GL.glTranslatef(Body.Radius, Body.Radius, 0);
    GL.glScalef(Body.Scale, Body.Scale, Body.Scale);
    if (Body.Upright) GL.glRotatef(90, 1, 0, 0);
    DrawSlot(Body.Slot);
    if (Body.Slot == SlotEarth) {
      // The Moon circles in the Earth's frame.
      const TBodyPlacement& Moon = MoonPlacement;
      GL.glRotated(Planets.*Moon.Angle, 0, 0, 1);
      GL.glTranslatef(Moon.Radius, Moon.Radius, 0);
      GL.glScalef(Moon.Scale, Moon.Scale, Moon.Scale);
      DrawSlot(Moon.Slot);
    }
    GL.glPopMatrix();
  }
}
