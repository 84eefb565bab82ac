// How the texture readers find and read their files. Texture names come from model files,
// which are outside input: a name is looked up in the working directory only, and a model
// written on a system that ignores letter case ("MP5SIL.BMP") still finds "mp5sil.bmp".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileBytes.h"

// The path to open for Name, or "" when there is none: Name is empty, absolute, or has a
// ".." component; or neither Name itself nor exactly one entry of its folder whose name
// equals Name's last component ignoring ASCII letter case is a regular file. The folder part
// of Name is taken as written.
std::string ResolveTextureFile(const std::string& Name);

// Reads the whole of Path into Bytes: the readers look at a file once, from memory.
// CannotOpen also covers anything that is not a regular file; a file that ends before the
// size it had when opened, like a failed read, is CannotRead and leaves Bytes empty.
TReadStatus ReadTextureFile(const std::string& Path, std::vector<uint8_t>& Bytes);

// Name's last four characters (the whole name when shorter), ASCII letters upper-cased:
// what `LoadTexture` dispatches on.
std::string UpperCaseTail(const std::string& Name);

// True when `LoadTexture` sends Name to one of its readers (".BMP", ".JPG" or ".TGA" as its
// last four characters, ASCII letters in any case).
bool IsTextureFileName(const std::string& Name);
