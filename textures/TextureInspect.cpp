#include "textures/TextureInspect.h"

#include <unistd.h>

#include <climits>
#include <exception>

#include "platform/MessageBox.h"
#include "textures/TextureFiles.h"
#include "textures/Textures.h"

namespace {

// Keeps the first message a reader shows and passes every message on to the box that was
// installed before.
class TCapturingMessageBox : public TMessageBox {
 public:
  TCapturingMessageBox() : Previous_(SetMessageBox(this)) {}
  ~TCapturingMessageBox() override { SetMessageBox(Previous_); }
  void Show(const std::string& Text, const std::string& Caption) override {
    if (First.empty()) First = Text;
    if (Previous_)
      Previous_->Show(Text, Caption);
    else
      CreateStderrMessageBox()->Show(Text, Caption);
  }
  std::string First;

 private:
  TMessageBox* Previous_;
};

// What the reader handed to the upload. The readers hand their pictures to GL as read, to
// glTexImage2D when GL takes their sides as they are and to GLU otherwise; the texture GLU
// defines may be rescaled to powers of two, so its size is not the picture's.
struct TUploadSeen {
  bool Seen = false;
  GLint Width = 0;
  GLint Height = 0;
  GLenum Format = 0;
};

TUploadSeen UploadSeen;
decltype(TGLEntryPoints::gluBuild2DMipmaps) RealBuild2DMipmaps = nullptr;
decltype(TGLEntryPoints::glTexImage2D) RealTexImage2D = nullptr;

GLint APIENTRY RecordingBuild2DMipmaps(GLenum Target, GLint InternalFormat, GLsizei Width, GLsizei Height,
                                       GLenum Format, GLenum Type, const void* Data) {
  UploadSeen = {true, Width, Height, Format};
  return RealBuild2DMipmaps(Target, InternalFormat, Width, Height, Format, Type, Data);
}

void APIENTRY RecordingTexImage2D(GLenum Target, GLint Level, GLint InternalFormat, GLsizei Width,
                                  GLsizei Height, GLint Border, GLenum Format, GLenum Type,
                                  const void* Data) {
  if (Level == 0) UploadSeen = {true, Width, Height, Format};
  RealTexImage2D(Target, Level, InternalFormat, Width, Height, Border, Format, Type, Data);
}

// Puts the recording entries in the table for one load, and the real ones back after.
class TUploadRecorder {
 public:
  TUploadRecorder() {
    UploadSeen = TUploadSeen();
    RealBuild2DMipmaps = GL.gluBuild2DMipmaps;
    RealTexImage2D = GL.glTexImage2D;
    GL.gluBuild2DMipmaps = RecordingBuild2DMipmaps;
    GL.glTexImage2D = RecordingTexImage2D;
  }
  ~TUploadRecorder() {
    GL.gluBuild2DMipmaps = RealBuild2DMipmaps;
    GL.glTexImage2D = RealTexImage2D;
  }
};

// Texture names resolve inside the working directory only, while a file to inspect may be
// named by any path: the load runs in the file's own folder, on its last component.
class TFolderOfFile {
 public:
  explicit TFolderOfFile(const std::string& FileName) : Leaf(FileName) {
    const size_t Slash = FileName.rfind('/');
    char Current[PATH_MAX];
    if (Slash == std::string::npos || !getcwd(Current, sizeof Current)) return;
    const std::string Folder = Slash == 0 ? std::string("/") : FileName.substr(0, Slash);
    if (chdir(Folder.c_str()) != 0) return;
    Previous_ = Current;
    Leaf = FileName.substr(Slash + 1);
  }
  ~TFolderOfFile() {
    // Going back fails only when the folder vanished meanwhile; there is nothing else to do.
    if (!Previous_.empty() && chdir(Previous_.c_str()) != 0) Previous_.clear();
  }
  std::string Leaf;

 private:
  std::string Previous_;
};

}  // namespace

bool DescribeImageFile(const std::string& FileName, std::ostream& Out) {
  if (!IsTextureFileName(FileName)) {
    Out << FileName << ": error: not a BMP, JPEG or TGA file\n";
    return false;
  }
  TFolderOfFile Folder(FileName);
  TCapturingMessageBox Box;
  TUploadRecorder Recorder;
  GLuint Texture = 0;
  bool Loaded = false;
  std::string Error;
  try {
    Loaded = LoadTexture(Folder.Leaf, Texture, false);
  } catch (const std::exception& Failure) {
    Error = Failure.what();
  }
  if (Loaded) {
    GL.glDeleteTextures(1, &Texture);
    Out << FileName << ": " << UploadSeen.Width << "x" << UploadSeen.Height << " "
        << (UploadSeen.Format == GL_RGBA ? "RGBA" : "RGB") << "\n";
    return true;
  }
  if (Error.empty()) Error = Box.First.empty() ? std::string("not loaded") : Box.First;
  Out << FileName << ": error: " << Error << "\n";
  return false;
}
