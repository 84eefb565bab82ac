// --inspect: what the 3DS and image loaders read from each file, on a hidden GL context;
// nothing is shown on screen and no box waits (messages go to standard error).
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Names ending in ".3ds" (any case) go to the 3DS loader, all others to the image loader;
// each file's lines go to Out. 0 when every file loaded, 1 otherwise (or without GL).
int RunInspect(const std::vector<std::string>& Files, std::ostream& Out);
