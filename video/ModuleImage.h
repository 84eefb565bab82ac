// A look at the video module's file before the dynamic loader maps it. The loader trusts the
// file's own table of segments and maps each one: a file cut short (a copy that stopped, a
// full disk) has segments past its end, and touching them kills the program with SIGBUS
// inside dlopen instead of giving a message.
#pragma once

#include <string>

// "" when File is a shared library for this machine whose every segment lies within it;
// otherwise what is wrong with it ("is cut short: ...", "is not a shared library ...").
std::string ModuleImageProblem(const std::string& File);
