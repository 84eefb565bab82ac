#include "scene/Bodies.h"

// Mars's orbit is smaller than the Earth's; in fast mode the Earth (and the teapots) stand
// still while the Moon goes on. The Moon circles 1.2 * sqrt 2 from the Earth in world units,
// at 0.01 of its model's size (its Scale applies after the Earth's).
const TBody Bodies[BodyCount] = {
    // name, model, picture, parent, orbit, scale, upright, normal and fast steps, radius as
    // drawn, columns, stacks, ambient and specular grey levels, exponent
    {"Sun", "sun.3ds", "sun.tga", NoParent, 0, 1, false, 0, 0, 15.0, 14, 8, 255, 0, 1},
    {"Moon", "moon.3ds", "moon.bmp", EarthBody, 12, 0.1, false, 13, 10, 0.30, 6, 5, 40, 10, 8},
    {"Mercury", "mercury.3ds", "mercury.bmp", SunBody, 19.4, 0.0185, false, 1.6, 20, 0.8, 6, 5, 40, 10, 8},
    {"Venus", "venus.3ds", "venus.jpg", SunBody, 25.8, 0.047, false, 1.2, 2, 0.85, 6, 5, 50, 40, 12},
    {"Earth", "earth.3ds", "earth.jpg", SunBody, 29.8, 0.1, false, 1.0, 0, 1.10, 10, 8, 40, 60, 20},
    {"Mars", "mars.3ds", "mars.jpg", SunBody, 27, 0.0235, false, 0.8, 1, 0.62, 6, 5, 40, 10, 8},
    {"Jupiter", "jupiter.3ds", "jupiter.jpg", SunBody, 45.9, 0.59, true, 0.45, 4, 4.0, 14, 11, 40, 20, 10},
    {"Saturn", "saturn.3ds", "saturn.tga", SunBody, 78, 0.47, true, 0.33, 6, 5.0, 12, 9, 40, 20, 10},
    {"Uranus", "uran.3ds", "uranus.tga", SunBody, 100, 0.2, false, 0.23, 4, 4.0, 7, 5, 45, 30, 12},
    {"Neptune", "neptun.3ds", "neptune.tga", SunBody, 130, 0.19, false, 0.18, 2, 3.8, 7, 5, 45, 30, 12},
};

const char* ModelFile(int Slot) {
  if (Slot == TableSlot) return "stol.3ds";
  if (Slot == MirrorSlot) return "mirror.3ds";
  if (Slot == TeapotSlot) return "teapot.3ds";
  if (Slot >= FirstBodySlot && Slot < FirstBodySlot + BodyCount) return Bodies[Slot - FirstBodySlot].ModelFile;
  return "";
}

double WorldScale(int Body) {
  double Scale = Bodies[Body].Scale;
  for (int Parent = Bodies[Body].Parent; Parent != NoParent && Parent != SunBody; Parent = Bodies[Parent].Parent)
    Scale *= Bodies[Parent].Scale;
  return Scale;
}
