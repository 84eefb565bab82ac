// The generator's output that the tests read: the build's own run (build/assets, which the
// test program depends on), and further runs on demand.
#pragma once

#include <set>
#include <string>

// Runs the generator into Dir; its exit status.
int RunGenerator(const std::string& Dir);

// The folder the build's run wrote; Status is 0 when that run is complete (its list of
// files is there), -1 when the assets have not been built.
const std::string& GeneratedDir(int& Status);

// The names of the files the build's run wrote, from the list it left beside them.
std::set<std::string> GeneratedFiles();
