/*
 * Defines the global frame counter, run flag and orbit angles, with functions that reset them
 * together or save and restore all but the counter.
 */
#include "render/AnimationState.h"

int32_t FrameCount = 0;
bool PlanetsRunning = true;
double MercuryAngle = 0, VenusAngle = 0, EarthAngle = 0, MoonAngle = 0, MarsAngle = 0,
       JupiterAngle = 0, SaturnAngle = 0, UranusAngle = 0, NeptuneAngle = 0;

void ResetAnimationState() {
  FrameCount = 0;
  PlanetsRunning = true;
  MercuryAngle = VenusAngle = EarthAngle = MoonAngle = MarsAngle = JupiterAngle = SaturnAngle =
      UranusAngle = NeptuneAngle = 0;
}

TAnimationSnapshot TakeAnimationSnapshot() {
  // The values go in by position, so they must follow the member order of TAnimationSnapshot;
  // swapped angles would still compile.
  return {PlanetsRunning, MercuryAngle, VenusAngle, EarthAngle, MoonAngle, MarsAngle,
          JupiterAngle, SaturnAngle, UranusAngle, NeptuneAngle};
}

// FrameCount is left alone, as the snapshot does not hold it.
void RestoreAnimationSnapshot(const TAnimationSnapshot& Snapshot) {
  PlanetsRunning = Snapshot.PlanetsRunning;
  MercuryAngle = Snapshot.Mercury;
  VenusAngle = Snapshot.Venus;
  EarthAngle = Snapshot.Earth;
  MoonAngle = Snapshot.Moon;
  MarsAngle = Snapshot.Mars;
  JupiterAngle = Snapshot.Jupiter;
  SaturnAngle = Snapshot.Saturn;
  UranusAngle = Snapshot.Uranus;
  NeptuneAngle = Snapshot.Neptune;
}
