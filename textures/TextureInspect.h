// One line about an image file, read the way the scene reads its textures: for
// `orrery --inspect`.
#pragma once

#include <ostream>
#include <string>

// Loads FileName through `LoadTexture` (a GL context must be current; the load runs in
// FileName's folder, so any path works, and messages name the file's last component) and
// writes one line to Out: "FILE: WIDTHxHEIGHT RGB" (or "RGBA"), the picture's size as read; or
// "FILE: error: MESSAGE", MESSAGE being the text the reader showed in its message box (it
// still reaches the installed box as well) or the text of the error it passed on. Deletes the
// texture again. Returns true when the file loaded.
bool DescribeImageFile(const std::string& FileName, std::ostream& Out);
