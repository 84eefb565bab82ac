// How many display refreshes a buffer swap waits for. Nothing sets it for a normal run, so
// the driver's default holds; a benchmark sets 0 so that frames follow each other at once.
#pragma once

// Applies to the current rendering context. False when the driver cannot honour it.
bool SetSwapInterval(int Interval);
