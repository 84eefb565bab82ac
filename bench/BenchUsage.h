// What every bench_ tool does with its command line before anything else: "--help" (or
// "-h") prints the tool's usage on standard output and ends it with status 0; an argument
// that starts with "-" and is none of the tool's own options prints the usage on standard
// error and ends it with status 2. (A header: every .cpp file in bench/ is a tool of its own.)
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

inline void HandleBenchHelp(int Count, char** Arguments, const char* Usage,
                            std::initializer_list<const char*> Options = {}) {
  for (int I = 1; I < Count; ++I) {
    const char* Argument = Arguments[I];
    if (!std::strcmp(Argument, "--help") || !std::strcmp(Argument, "-h")) {
      std::fputs(Usage, stdout);
      std::exit(0);
    }
    if (Argument[0] != '-') continue;
    bool Known = false;
    for (const char* Option : Options) Known = Known || !std::strcmp(Argument, Option);
    if (!Known) {
      std::fprintf(stderr, "%s: unknown option %s\n%s", Arguments[0], Argument, Usage);
      std::exit(2);
    }
  }
}
