// One line about an image file, read the way the scene reads its textures: for
// `orrery --inspect`.
#pragma once

#include <ostream>
#include <string>

// Reads and decodes FileName as `LoadPicture` would (the limits are those of the current GL context, if any), and writes one line to Out:
// "FILE: WIDTHxHEIGHT RGB" (or "RGBA"), the picture's size as read; or "FILE: error:
// MESSAGE", MESSAGE being the text the reader's message box shows (it reaches the installed
// box as well) or the text of the error it passes on. The file is looked up in its own
// folder, and messages name its last component. Returns true when the file loaded.
bool DescribeImageFile(const std::string& FileName, std::ostream& Out);
