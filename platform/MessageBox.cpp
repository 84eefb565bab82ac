#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/LoadFailures.h"

namespace {

void WriteToStderr(const std::string& Text, const std::string& Caption) {
  std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
  std::fflush(stderr);
}

class TStderrMessageBox : public TMessageBox {
 public:
  void Show(const std::string& Text, const std::string& Caption) override {
    WriteToStderr(Text, Caption);
  }
};

class TSdlMessageBox : public TMessageBox {
 public:
  void Show(const std::string& Text, const std::string& Caption) override {
    WriteToStderr(Text, Caption);
    // No owner window: the box stands on its own, as the loaders' boxes do.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Caption.c_str(), Text.c_str(), nullptr);
  }
};

// The message boxes of the process: the standard-error box, and the one installed in its
// place (none: the standard-error box shows every message).
struct TMessageBoxes {
  TStderrMessageBox Standard;
  TMessageBox* Installed = nullptr;
  std::string Note;  // a line added under every message ("" for none)
};
TMessageBoxes MessageBoxes;

}  // namespace

std::unique_ptr<TMessageBox> CreateStderrMessageBox() {
  return std::make_unique<TStderrMessageBox>();
}

std::unique_ptr<TMessageBox> CreateSdlMessageBox() { return std::make_unique<TSdlMessageBox>(); }

void ShowMessageBox(const std::string& Text, const std::string& Caption) {
  NoteLoadFailure();  // a message shown during a load is about the file being loaded
  TMessageBox* Box = MessageBoxes.Installed;
  const std::string& Note = MessageBoxes.Note;
  (Box ? Box : &MessageBoxes.Standard)->Show(Note.empty() ? Text : Text + "\n" + Note, Caption);
}

void SetMessageNote(const std::string& Text) { MessageBoxes.Note = Text; }

TMessageBox* SetMessageBox(TMessageBox* Box) {
  TMessageBox* Previous = MessageBoxes.Installed;
  MessageBoxes.Installed = Box;
  return Previous;
}
