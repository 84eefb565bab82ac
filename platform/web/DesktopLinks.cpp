// What the desktop's model classes link against and the page never calls: the GL entry-point
// table (the page's drawing is WebGL's, and a model read here holds no GL texture), the
// message box and the desktop's texture upload (the page decodes pictures itself:
// platform/web/SceneFiles.h).
#include <cstdio>
#include <string>

#include "platform/GLEntryPoints.h"
#include "platform/MessageBox.h"
#include "textures/Textures.h"

TGLEntryPoints GL;

void ShowMessageBox(const std::string& Text, const std::string& Caption) {
  std::printf("orrery: %s: %s\n", Caption.c_str(), Text.c_str());
}

bool LoadTexture(const std::string&, GLuint&, bool) { return false; }
