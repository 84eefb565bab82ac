/*
 * Advances the bodies' angles draw by draw on a copy of the starting motion, keeping a snapshot
 * for each draw.
 */
#include "scene/SceneMotion.h"

TSceneMotion SceneMotion;

bool InFastWindow(int AtFrame) { return AtFrame > FastWindowAfter && AtFrame < FastWindowBefore; }

void AdvancePlanets(TPlanetMotion& Planets, int AtFrame) {
  const bool Fast = InFastWindow(AtFrame);
  if (Fast) Planets.PlanetsRunning = true;
  if (!Planets.PlanetsRunning) return;
  for (int Body = 0; Body < BodyCount; ++Body)
    Planets.Angles[Body] += Fast ? Bodies[Body].FastStep : Bodies[Body].NormalStep;
}

TFrameMotion PlanFrameMotion(const TPlanetMotion& Start, int32_t FramesBefore) {
  TFrameMotion Plan;
  TPlanetMotion Planets = Start;
  for (int Draw = 0; Draw < SceneDrawsPerFrame; ++Draw) {
    // With FramesBefore 1170 and the planets running, draw 0 takes the normal step and the rest,
    // at 1171, the fast one.
    AdvancePlanets(Planets, Draw == 0 ? FramesBefore : FramesBefore + 1);
    Plan.AtDraw[Draw] = Planets;
  }
  return Plan;
}
