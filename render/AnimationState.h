// Process-wide animation state, alive from start-up to shutdown: the frame counter that the
// camera tour and the solar system read, the planets' run flag and their orbit angles.
#pragma once

#include <cstdint>

// Frames completed; increased once per frame, between the bloom pass and the cube-map pass.
extern int32_t FrameCount;
// The orbit angles advance only while this is true; P toggles it, the fast window forces it.
extern bool PlanetsRunning;

// Orbit angles in degrees, never wrapped. `EarthAngle` also spins both teapots.
extern double MercuryAngle, VenusAngle, EarthAngle, MoonAngle, MarsAngle, JupiterAngle,
    SaturnAngle, UranusAngle, NeptuneAngle;

// The part of the animation state that a scene draw moves: the run flag and the nine angles.
// A copy lets a pass work out where the bodies will be a few draws on and then put the real
// state back.
struct TAnimationSnapshot {
  bool PlanetsRunning;
  double Mercury, Venus, Earth, Moon, Mars, Jupiter, Saturn, Uranus, Neptune;
};
TAnimationSnapshot TakeAnimationSnapshot();
void RestoreAnimationSnapshot(const TAnimationSnapshot& Snapshot);

// The start values: frame 0, planets running, every angle 0. Start-up sets them, and a test
// starts from them with this one call.
void ResetAnimationState();
