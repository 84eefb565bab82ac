// What `orrery --inspect` prints for a 3DS file: the model LoadFromFile built, one line for
// the file and one per object, or why it did not load.
#pragma once

#include <ostream>
#include <string>

// Loads FileName (its textures are read and decoded from the working directory as the scene
// would load them, but not uploaded: a texture "loaded" is one that would load) and writes
//   FILE: objects=N vertices=V faces=F
//     object 1 "NAME" vertices=V texcoords=T faces=F material="M" diffuse=(R,G,B) texture="FILE" loaded|missing|none
// or "FILE: error: cannot open" / "FILE: not a 3DS file". Returns whether it loaded.
bool Describe3DSFile(const std::string& FileName, std::ostream& Out);
