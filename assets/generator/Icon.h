// The program's icon: an orrery seen at a slant, a sun in its glow with three planets on
// their orbits, on a disc of night sky. One list of shapes paints the PNGs at every size and
// writes the SVG, so that the two never differ.
#pragma once

#include <string>

#include "assets/generator/Image.h"

// The icon at Size x Size pixels, RGBA, transparent outside its disc.
TImage PaintIcon(int Size);
// The same icon as an SVG document on a 256 x 256 canvas.
std::string IconSvg();
// Writes orrery-48.png, orrery-128.png, orrery-256.png and orrery.svg into Dir.
void WriteIcons(const std::string& Dir);
// The side of the icon the program's window carries: the installed 128-pixel one.
constexpr int WindowIconSide = 128;
// Writes Path, a C++ source defining ProgramWindowIcon() (platform/WindowIcon.h) with the
// icon's pixels at WindowIconSide, so that the window needs no file to show it.
void WriteWindowIconSource(const std::string& Path);
