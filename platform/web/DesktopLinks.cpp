// What the model classes link against and the page never calls: the message box and the
// desktop's picture loading (the page decodes pictures itself: platform/web/SceneFiles.h).
#include <cstdio>
#include <string>

#include "platform/MessageBox.h"
#include "image/Textures.h"

void ShowMessageBox(const std::string& Text, const std::string& Caption) {
  std::printf("orrery: %s: %s\n", Caption.c_str(), Text.c_str());
}

std::shared_ptr<const TDecodedImage> LoadMaterialPicture(const std::string&) { return nullptr; }
