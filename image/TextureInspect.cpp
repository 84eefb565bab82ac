#include "image/TextureInspect.h"

#include <dirent.h>

#include "platform/MessageBox.h"
#include "image/TextureDecode.h"
#include "image/TextureMessages.h"
#include "image/Textures.h"

namespace {

// Texture names resolve inside one folder, while a file to inspect may be named by any
// path: the file is looked up in its own folder, under its last component, which its
// messages then name. A folder that cannot be read leaves the name whole, and nothing is
// found under it.
struct TFileInFolder {
  std::string Folder;
  std::string Name;
};

TFileInFolder SplitAtFolder(const std::string& FileName) {
  const size_t Slash = FileName.rfind('/');
  if (Slash == std::string::npos) return {std::string(), FileName};
  const std::string Folder = Slash == 0 ? std::string("/") : FileName.substr(0, Slash);
  DIR* Directory = opendir(Folder.c_str());
  if (!Directory) return {std::string(), FileName};
  closedir(Directory);
  return {Folder, FileName.substr(Slash + 1)};
}

}  // namespace

bool DescribeImageFile(const std::string& FileName, std::ostream& Out) {
  const TImageKind Kind = ImageKindOf(FileName);
  if (Kind == TImageKind::None) {
    Out << FileName << ": error: not a BMP, JPEG or TGA file\n";
    return false;
  }
  const TFileInFolder File = SplitAtFolder(FileName);
  const TTextureDecode Decode = DecodeTextureFile(File.Folder, File.Name, Kind, CurrentImageLimits());
  if (Decode.Decoded()) {
    Out << FileName << ": " << Decode.Image.Width << "x" << Decode.Image.Height << " "
        << (Decode.Image.Channels == 4 ? "RGBA" : "RGB") << "\n";
    return true;
  }
  // What the scene's load would show, shown too; an error it would raise is only written.
  const TTextureMessage Message = TextureFailureMessage(File.Name, Decode);
  if (!Message.Raised) ShowMessageBox(Message.Text, Message.Caption);
  Out << FileName << ": error: " << Message.Text << "\n";
  return false;
}
