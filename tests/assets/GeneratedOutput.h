// One run of the asset generator per test program, into a temporary folder that every test
// reads; and further runs on demand.
#pragma once

#include <string>

// Runs the generator into Dir; its exit status.
int RunGenerator(const std::string& Dir);

// The folder of the program's one shared run, made on first use; Status its exit status.
const std::string& GeneratedDir(int& Status);
