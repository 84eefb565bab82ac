#include "assets/generator/Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assets/writers/PngWriter.h"
#include "assets/writers/WriteFile.h"

namespace {

// A filled ellipse whose colour runs from Inner at its centre to Outer at its edge (alpha
// likewise, each interpolated on its own as SVG's gradients do), or the outline of one
// (a Ring, in Inner's colour and alpha). Positions and sizes are fractions of the side, y down.
struct TIconShape {
  enum TKind { Disc, Ring } Kind;
  double Cx, Cy, Rx, Ry;
  TColor Inner, Outer;
  double InnerAlpha, OuterAlpha;
  double Width;  // a ring's stroke
};

constexpr double OrbitSlant = 0.42;  // how much the orbits' circles are flattened
constexpr double Pi = 3.14159265358979323846;

// A planet on the orbit of radius Orbit, Degrees round from the right, clockwise on screen.
TIconShape Planet(double Orbit, double Degrees, double Radius, TColor Lit, TColor Shade) {
  const double A = Degrees * Pi / 180.0;
  return {TIconShape::Disc, 0.5 + Orbit * std::cos(A), 0.5 + Orbit * OrbitSlant * std::sin(A), Radius, Radius,
          Lit, Shade, 1.0, 1.0, 0.0};
}

TIconShape Orbit(double Radius) {
  const TColor Line = Rgb(150, 172, 225);
  return {TIconShape::Ring, 0.5, 0.5, Radius, Radius * OrbitSlant, Line, Line, 0.55, 0.55, 0.014};
}

// Back to front.
std::vector<TIconShape> IconShapes() {
  return {
      {TIconShape::Disc, 0.5, 0.5, 0.47, 0.47, Rgb(40, 56, 104), Rgb(10, 14, 36), 1.0, 1.0, 0.0},
      Orbit(0.2),
      Orbit(0.3),
      Orbit(0.4),
      Planet(0.4, -55, 0.058, Rgb(250, 226, 182), Rgb(176, 124, 76)),
      {TIconShape::Disc, 0.5, 0.5, 0.21, 0.21, Rgb(255, 200, 90), Rgb(255, 160, 40), 0.6, 0.0, 0.0},
      {TIconShape::Disc, 0.5, 0.5, 0.095, 0.095, Rgb(255, 250, 214), Rgb(255, 168, 36), 1.0, 1.0, 0.0},
      Planet(0.2, 40, 0.036, Rgb(128, 186, 255), Rgb(28, 78, 170)),
      Planet(0.3, 150, 0.031, Rgb(255, 156, 112), Rgb(168, 58, 28)),
  };
}

// Premultiplied colour and alpha of one sample.
struct TSample {
  TColor Color;
  double Alpha = 0;
};

// Where (X, Y) falls on Shape: its colour and alpha there, alpha 0 outside it.
TSample ShapeAt(const TIconShape& Shape, double X, double Y) {
  const double Dx = (X - Shape.Cx) / Shape.Rx, Dy = (Y - Shape.Cy) / Shape.Ry;
  const double Q = Dx * Dx + Dy * Dy;
  if (Shape.Kind == TIconShape::Ring) {
    // Distance to the outline to first order: (q - 1) over the length of q's gradient.
    const double Gx = 2 * Dx / Shape.Rx, Gy = 2 * Dy / Shape.Ry;
    const double Distance = std::fabs(Q - 1) / std::max(std::sqrt(Gx * Gx + Gy * Gy), 1e-9);
    if (Distance > Shape.Width / 2) return {};
    return {Shape.Inner * Shape.InnerAlpha, Shape.InnerAlpha};
  }
  if (Q > 1) return {};
  const double T = std::sqrt(Q);
  const double Alpha = Shape.InnerAlpha + (Shape.OuterAlpha - Shape.InnerAlpha) * T;
  return {MixColor(Shape.Inner, Shape.Outer, T) * Alpha, Alpha};
}

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.2f", Value);
  return Text;
}

std::string Hex(const TColor& Color) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", ToByte(Color.R), ToByte(Color.G), ToByte(Color.B));
  return Text;
}

}  // namespace

TImage PaintIcon(int Size) {
  // Each pixel is the mean of 4 x 4 samples, composited back to front ("over").
  constexpr int Grid = 4;
  const std::vector<TIconShape> Shapes = IconShapes();
  TImage Image(Size, Size, 4);
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) {
      TSample Sum;
      for (int J = 0; J < Grid; ++J)
        for (int I = 0; I < Grid; ++I) {
          const double U = (X + (I + 0.5) / Grid) / Size, V = (Y + (J + 0.5) / Grid) / Size;
          TSample Pixel;
          for (const TIconShape& Shape : Shapes) {
            const TSample Top = ShapeAt(Shape, U, V);
            Pixel.Color = Top.Color + Pixel.Color * (1 - Top.Alpha);
            Pixel.Alpha = Top.Alpha + Pixel.Alpha * (1 - Top.Alpha);
          }
          Sum.Color = Sum.Color + Pixel.Color;
          Sum.Alpha += Pixel.Alpha;
        }
      const double Alpha = Sum.Alpha / (Grid * Grid);
      Image.Set(X, Y, Alpha > 0 ? Sum.Color * (1.0 / Sum.Alpha) : TColor{}, Alpha);
    }
  return Image;
}

std::string IconSvg() {
  constexpr double Side = 256;
  std::string Defs, Body;
  int Gradients = 0;
  for (const TIconShape& Shape : IconShapes()) {
    std::string Ellipse = "<ellipse cx=\"" + Number(Shape.Cx * Side) + "\" cy=\"" + Number(Shape.Cy * Side) +
                          "\" rx=\"" + Number(Shape.Rx * Side) + "\" ry=\"" + Number(Shape.Ry * Side) + "\"";
    if (Shape.Kind == TIconShape::Ring) {
      Body += "  " + Ellipse + " fill=\"none\" stroke=\"" + Hex(Shape.Inner) + "\" stroke-opacity=\"" +
              Number(Shape.InnerAlpha) + "\" stroke-width=\"" + Number(Shape.Width * Side) + "\"/>\n";
      continue;
    }
    // The gradient spans the ellipse's box: centre to edge along both radii.
    const std::string Id = "g" + std::to_string(++Gradients);
    Defs += "    <radialGradient id=\"" + Id + "\">\n" + "      <stop offset=\"0\" stop-color=\"" +
            Hex(Shape.Inner) + "\" stop-opacity=\"" + Number(Shape.InnerAlpha) + "\"/>\n" +
            "      <stop offset=\"1\" stop-color=\"" + Hex(Shape.Outer) + "\" stop-opacity=\"" +
            Number(Shape.OuterAlpha) + "\"/>\n" + "    </radialGradient>\n";
    Body += "  " + Ellipse + " fill=\"url(#" + Id + ")\"/>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "  <defs>\n" +
         Defs + "  </defs>\n" + Body + "</svg>\n";
}

void WriteIcons(const std::string& Dir) {
  for (int Size : {48, 128, 256}) {
    const TImage Icon = PaintIcon(Size);
    WritePngFile(Dir + "/orrery-" + std::to_string(Size) + ".png", Size, Size, 4, Icon.Pixels.data());
  }
  const std::string Svg = IconSvg();
  WriteBytesToFile(Dir + "/orrery.svg", std::vector<uint8_t>(Svg.begin(), Svg.end()));
}

void WriteWindowIconSource(const std::string& Path) {
  const TImage Icon = PaintIcon(WindowIconSide);
  std::string Text =
      "// Written by orrery_assetgen --window-icon: the program's icon as the package installs it,\n"
      "// " + std::to_string(Icon.Width) + " x " + std::to_string(Icon.Height) + " RGBA, rows top-down.\n"
      "#include \"platform/WindowIcon.h\"\n\n"
      "namespace {\n"
      "const uint8_t Pixels[] = {";
  char Byte[16];
  for (size_t I = 0; I < Icon.Pixels.size(); ++I) {
    std::snprintf(Byte, sizeof Byte, "%s%u,", I % 24 ? "" : "\n    ", unsigned(Icon.Pixels[I]));
    Text += Byte;
  }
  Text += "\n};\n}  // namespace\n\nTWindowIcon ProgramWindowIcon() { return {" + std::to_string(Icon.Width) + ", " +
          std::to_string(Icon.Height) + ", Pixels}; }\n";
  WriteBytesToFile(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
}
