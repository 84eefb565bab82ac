/*
 * Sends each file to the 3DS or the image describer while a hidden GL context exists, with
 * messages going to standard error. One unreadable file costs only the exit status: the loop goes
 * on to the next.
 */
#include "app/Inspect.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>

#include "models/ModelInspect.h"
#include "platform/HiddenGLContext.h"
#include "platform/MessageBox.h"
#include "image/TextureInspect.h"

namespace {

bool Is3DSName(const std::string& Name) {
  if (Name.size() < 4) return false;
  std::string Tail = Name.substr(Name.size() - 4);
  // tolower is undefined for negative values, which a plain char above 127 can be.
  for (char& C : Tail) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Tail == ".3ds";
}

}  // namespace

int RunInspect(const std::vector<std::string>& Files, std::ostream& Out) {
  std::unique_ptr<TMessageBox> Box = CreateStderrMessageBox();
  TMessageBox* Previous = SetMessageBox(Box.get());
  int Status = 0;
  try {
    // Made inside the try, so a context that cannot be created ends in the outer catch with status
    // 1.
    THiddenGLContext Context;
    for (const std::string& File : Files) {
      bool Loaded = false;
      try {
        Loaded = Is3DSName(File) ? Describe3DSFile(File, Out) : DescribeImageFile(File, Out);
      } catch (const std::exception& Error) {
        Out << File << ": error: " << Error.what() << "\n";
      }
      if (!Loaded) Status = 1;
    }
    Out.flush();
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery: %s\n", Error.what());
    Status = 1;
  }
  // Must come before Box is destroyed at return, or the global setting would point to a dead
  // object.
  SetMessageBox(Previous);
  return Status;
}
