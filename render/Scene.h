// What the scene holds and how it moves: the table, the sun with eight planets and the Moon,
// two spinning teapots (one model drawn twice) and the room around them.
#pragma once

#include <array>
#include <memory>

class T3DModel;

constexpr int ModelCount = 13;

// The model slots, in loading order: 0 table, 1 mirror (loaded, never drawn), 2 sun, 3 moon,
// 4 Mercury, 5 Venus, 6 Earth, 7 Mars, 8 Jupiter, 9 Saturn, 10 Uranus, 11 Neptune,
// 12 teapot. A slot stays empty (nullptr) when start-up stopped before creating it; drawing
// skips empty slots.
extern std::array<std::unique_ptr<T3DModel>, ModelCount> Models;
extern const char* const ModelFiles[ModelCount];

// Creates and loads the 13 models in slot order. A file that cannot be loaded leaves its
// model empty and is named once on standard error. An error raised while loading (a
// material's texture image) is passed on; the later slots are then not created.
void LoadModels();
// Releases every model; the slots become empty.
void ReleaseModels();

// Room, table, sun and solar system (the room last when TextureCombProgram is current, which
// gives the same picture for less work). Between frames 1171 and 2439 the planets race and
// cannot be paused. Each call advances the planets once.
void DrawScene();
// What one scene draw at frame AtFrame does to the animation state, without drawing: inside
// the fast window the planets are made to run, and then (when they run) every angle takes
// one increment of that frame's mode.
void AdvancePlanetsAsDrawAt(int AtFrame);
// Room, table, sun and solar system at the current angles, advancing nothing. Without the room
// (WithRoom false) the room's state is set as its draw would have left it.
void DrawSceneAsItStands(bool WithRoom = true);
void DrawSun();
void DrawTable();
void DrawTeapot1();  // spins with EarthAngle about the vertical line through (124, -4)
void DrawTeapot2();  // spins the other way about the vertical line through (104, -44)
// Advances every orbit angle by its increment of the mode (when the planets run), then draws
// the planets and the Moon.
void DrawSolarSystem(bool FastMode);
// The planets and the Moon at their current angles.
void DrawBodies();
