// How the texture readers find their files. Texture names come from model files, which are
// outside input: a name is looked up inside one folder only (the working directory, for the
// scene), and a model written on a system that ignores letter case ("MP5SIL.BMP") still finds
// "mp5sil.bmp".
#pragma once

#include <string>

// The kinds of picture `LoadPicture` reads, by a name's last four characters.
enum class TImageKind { None, Bmp, Jpeg, Tga };

// ".BMP", ".JPG" or ".TGA" as Name's last four characters, ASCII letters in any case; None
// for any other name (".jpeg", ".png", a name of three characters).
TImageKind ImageKindOf(const std::string& Name);

// The path to open for Name inside Folder ("" for the working directory), or "" when there
// is none: Name is empty, absolute, or has a ".." component; or neither Name itself nor
// exactly one entry of its folder whose name equals Name's last component ignoring ASCII
// letter case is a regular file. The folder part of Name is taken as written.
std::string ResolveTextureFile(const std::string& Folder, const std::string& Name);
