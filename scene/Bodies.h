// The one table of the scene's bodies: the sun, the Moon and the eight planets. The scene
// places and moves them by it, the model slots take their files from it, and the asset
// generator makes each body's model and picture from it; adding a body is one row here and
// the generator's painting of its picture.
#pragma once

constexpr int NoParent = -1;

struct TBody {
  const char* Name;         // as the generator names the model's object and material
  const char* ModelFile;    // the 3DS file of its model slot
  const char* PictureFile;  // the picture its model's material names
  int Parent;               // the row of the body it circles, NoParent for the sun
  // Where it is drawn, in its parent's frame: turned by its angle about z, moved to
  // (OrbitRadius, OrbitRadius, 0) (so it circles at OrbitRadius * sqrt 2), scaled by Scale and,
  // when Upright, turned a quarter about x. The scene places it with both in single
  // precision, as GL takes them; the generator sizes its model with Scale as written.
  double OrbitRadius;
  double Scale;
  bool Upright;
  // Degrees the angle advances per scene draw, outside and inside the fast window.
  double NormalStep, FastStep;
  // What the generator makes: a sphere this large as drawn (world units), with this many
  // regular columns and stacks, its surface's ambient and specular grey levels and exponent.
  double DrawnRadius;
  int Columns, Stacks;
  int Ambient, Specular;
  double Exponent;
};

// The sun first; the model slots follow this order. The bodies that circle the sun are drawn
// in this order, each followed by the bodies that circle it.
constexpr int BodyCount = 10;
extern const TBody Bodies[BodyCount];

constexpr int SunBody = 0;
// Its angle also spins both teapots.
constexpr int EarthBody = 4;

// The model slots: the table, the mirror (loaded, never drawn), the bodies in table order,
// the teapot.
constexpr int TableSlot = 0;
constexpr int MirrorSlot = 1;
constexpr int FirstBodySlot = 2;
constexpr int TeapotSlot = FirstBodySlot + BodyCount;
constexpr int ModelCount = TeapotSlot + 1;
constexpr int BodySlot(int Body) { return FirstBodySlot + Body; }

// The scale a body's model is drawn at in world units: its own times its parent's, up to the
// sun's frame.
double WorldScale(int Body);

// The file of each model slot, in loading order.
const char* ModelFile(int Slot);
