// Writes the scene's models as 3DS files through the project's 3DS writer.
#pragma once

#include <string>

#include "assets/generator/Mesh.h"

void WriteModelFile(const std::string& Dir, const TModelSpec& Model);
