// The scene's models. Sizes are chosen for the way the scene places each one: the sun at its
// own size at the origin, each planet scaled down on its orbit, the Moon at a hundredth in
// the Earth's frame, the table ten times and the teapots one and a half times.
#include "assets/generator/Models.h"

#include <cmath>

#include "scene/Bodies.h"

namespace {

std::array<uint8_t, 3> Grey(int Level) {
  return {static_cast<uint8_t>(Level), static_cast<uint8_t>(Level), static_cast<uint8_t>(Level)};
}

TMaterialSpec Textured(const std::string& Name, const std::string& File, int Ambient, int Specular,
                       double Exponent) {
  TMaterialSpec Material;
  Material.Name = Name;
  Material.Ambient = Grey(Ambient);
  Material.Diffuse = Grey(255);
  Material.Specular = Grey(Specular);
  Material.ShininessPercent = ShininessPercentFor(Exponent);
  Material.TextureFile = File;
  return Material;
}

// A body's map is centred (u = 0.5) on the side that faces the sun, or the Earth for the
// Moon: each body keeps one face to what it circles, which lies towards (-1, -1, 0) in its
// own frame. The seam is on the far side.
constexpr double SeamAzimuth = M_PI / 4;

// The sun's outline and shading are the true sphere's, worked out per pixel by the scene's
// shaders from its mesh: the mesh only has to cover the sphere, so it stays coarse. The
// bodies the scene turns a quarter about x (Upright) are built with z up in the file, the
// others as loaded.
// A body's model as the body table describes it: a sphere that the scene's scale makes
// DrawnRadius across, its surface the table's picture and grey levels.
TModelSpec BuildBody(int Body) {
  const TBody& Plan = Bodies[Body];
  const double Scale = WorldScale(Body);
  TModelSpec Model;
  Model.FileName = Plan.ModelFile;
  Model.Frame = Plan.Upright ? TModelFrame::FileZUp : TModelFrame::FileMinusYUp;
  const TMaterialSpec Surface = Textured(std::string(Plan.Name) + "Surface", Plan.PictureFile,
                                         Plan.Ambient, Plan.Specular, Plan.Exponent);
  Model.Materials.push_back(Surface);
  TMeshObject Sphere{Plan.Name, Surface.Name};
  AddSphere(Sphere, {0, 0, 0}, Plan.DrawnRadius / Scale, SeamGradedLongitudes(Plan.Columns),
            EvenLatitudes(Plan.Stacks), SeamAzimuth);
  Model.Objects.push_back(Sphere);
  if (std::string(Plan.ModelFile) == "saturn.3ds") {
    const TMaterialSpec Rings = Textured("SaturnRings", "saturnrings.tga", 60, 10, 8);
    Model.Materials.push_back(Rings);
    TMeshObject Ring{"Rings", Rings.Name};
    const double Radius = Plan.DrawnRadius / Scale;
    AddRing(Ring, {0, 0, 0}, 1.24 * Radius, 2.25 * Radius, 40);
    Model.Objects.push_back(Ring);
  }
  return Model;
}

// The table stands with its legs on the room's floor: the scene puts the model's origin at
// z = -100 and scales it ten times, so the floor (z = -305) is the model's z = -20.5 and the
// top, at z = 4, is the world's z = -60, where the first teapot stands.
TModelSpec BuildTable() {
  TModelSpec Model;
  Model.FileName = "stol.3ds";
  Model.Frame = TModelFrame::FileZUp;
  const TMaterialSpec Wood = Textured("Walnut", "wood.jpg", 70, 90, 30);
  Model.Materials.push_back(Wood);
  const double Floor = -20.5, Top = 4.0, Thickness = 0.5;
  const double X0 = -22, X1 = 10, Y0 = -12, Y1 = 10;  // the top's extent
  const double Leg = 1.4, Inset = 1.2, Apron = 2.2;
  const double TexelsPerUnit = 1.0 / 5.0;
  TMeshObject TopBoard{"TableTop", Wood.Name};
  AddBox(TopBoard, {X0, Y0, Top - Thickness}, {X1, Y1, Top}, TexelsPerUnit);
  Model.Objects.push_back(TopBoard);
  int LegNumber = 1;
  for (double X : {X0 + Inset, X1 - Inset - Leg})
    for (double Y : {Y0 + Inset, Y1 - Inset - Leg}) {
      TMeshObject Post{"TableLeg" + std::to_string(LegNumber++), Wood.Name};
      // Neither end shows: one stands on the floor, the other under the top.
      AddBox(Post, {X, Y, Floor}, {X + Leg, Y + Leg, Top - Thickness}, TexelsPerUnit, {4, 5});
      Model.Objects.push_back(Post);
    }
  TMeshObject Rails{"TableApron", Wood.Name};
  const double Z0 = Top - Thickness - Apron, Z1 = Top - Thickness, Board = 0.35;
  const double Ax0 = X0 + Inset + Leg / 2, Ax1 = X1 - Inset - Leg / 2;
  const double Ay0 = Y0 + Inset + Leg / 2, Ay1 = Y1 - Inset - Leg / 2;
  AddBox(Rails, {Ax0, Ay0 - Board / 2, Z0}, {Ax1, Ay0 + Board / 2, Z1}, TexelsPerUnit, {5});
  AddBox(Rails, {Ax0, Ay1 - Board / 2, Z0}, {Ax1, Ay1 + Board / 2, Z1}, TexelsPerUnit, {5});
  AddBox(Rails, {Ax0 - Board / 2, Ay0, Z0}, {Ax0 + Board / 2, Ay1, Z1}, TexelsPerUnit, {5});
  AddBox(Rails, {Ax1 - Board / 2, Ay0, Z0}, {Ax1 + Board / 2, Ay1, Z1}, TexelsPerUnit, {5});
  Model.Objects.push_back(Rails);
  // The second teapot is placed 40 world units above the first, over the world point
  // (104, -44): a turned stand on the table top carries it there, a square foot, a
  // column and a tray whose top is the teapot's floor (the model's z = 8, the world's -20).
  const double StandX = (104.0 - 150.0) / 10.0, StandY = (-44.0 + 70.0) / 10.0, Tray = 8.0;
  TMeshObject Stand{"TeapotStand", Wood.Name};
  auto Block = [&](double Half, double Z0, double Z1) {
    AddBox(Stand, {StandX - Half, StandY - Half, Z0}, {StandX + Half, StandY + Half, Z1}, TexelsPerUnit, {4});
  };
  Block(1.1, Top, Top + 0.3);         // foot, standing on the top
  Block(0.8, Top + 0.3, Top + 0.55);  // its step
  Block(0.32, Top + 0.55, Tray - 0.45);  // column
  Block(0.6, Tray - 0.45, Tray - 0.25);  // collar
  Block(1.0, Tray - 0.25, Tray);      // tray
  Model.Objects.push_back(Stand);
  return Model;
}

// A standing mirror: a gilded frame around a silvered pane. The scene loads it but never
// draws it; it is built upright all the same.
TModelSpec BuildMirror() {
  TModelSpec Model;
  Model.FileName = "mirror.3ds";
  Model.Frame = TModelFrame::FileZUp;
  const TMaterialSpec Gilt = Textured("GiltFrame", "mirrorframe.bmp", 80, 200, 40);
  TMaterialSpec Glass;
  Glass.Name = "MirrorGlass";
  Glass.Ambient = {40, 45, 50};
  Glass.Diffuse = {200, 210, 220};
  Glass.Specular = {255, 255, 255};
  Glass.ShininessPercent = ShininessPercentFor(100);
  Model.Materials = {Gilt, Glass};
  const double W = 4.0, H = 6.0, Bar = 0.6, Depth = 0.4;
  TMeshObject Frame{"Frame", Gilt.Name};
  const double TexelsPerUnit = 0.5;
  AddBox(Frame, {-W, -Depth, 0}, {W, Depth, Bar}, TexelsPerUnit);
  AddBox(Frame, {-W, -Depth, 2 * H - Bar}, {W, Depth, 2 * H}, TexelsPerUnit);
  AddBox(Frame, {-W, -Depth, Bar}, {-W + Bar, Depth, 2 * H - Bar}, TexelsPerUnit);
  AddBox(Frame, {W - Bar, -Depth, Bar}, {W, Depth, 2 * H - Bar}, TexelsPerUnit);
  Model.Objects.push_back(Frame);
  TMeshObject Pane{"Pane", Glass.Name};
  AddBox(Pane, {-W + Bar, -0.05, Bar}, {W - Bar, 0.05, 2 * H - Bar}, 0.0);
  Model.Objects.push_back(Pane);
  return Model;
}

}  // namespace

std::vector<TModelSpec> BuildSceneModels() {
  std::vector<TModelSpec> Models;
  Models.push_back(BuildTable());
  Models.push_back(BuildMirror());
  for (int Body = 0; Body < BodyCount; ++Body) Models.push_back(BuildBody(Body));
  // The scene spins each teapot about the line through the loaded model's (4, 0, 4) before
  // its 1.5 scale: the body is centred there, at file (8/3, -8/3), so it turns in place.
  Models.push_back(BuildTeapot(8.0 / 3.0, -8.0 / 3.0, 1.8));
  return Models;
}
