#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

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

TStderrMessageBox DefaultBox;
TMessageBox* CurrentBox = nullptr;
std::string Note;

}  // namespace

std::unique_ptr<TMessageBox> CreateStderrMessageBox() {
  return std::make_unique<TStderrMessageBox>();
}

std::unique_ptr<TMessageBox> CreateSdlMessageBox() { return std::make_unique<TSdlMessageBox>(); }

void ShowMessageBox(const std::string& Text, const std::string& Caption) {
  (CurrentBox ? CurrentBox : static_cast<TMessageBox*>(&DefaultBox))
      ->Show(Note.empty() ? Text : Text + "\n" + Note, Caption);
}

void SetMessageNote(const std::string& Text) { Note = Text; }

TMessageBox* SetMessageBox(TMessageBox* Box) {
  TMessageBox* Previous = CurrentBox;
  CurrentBox = Box;
  return Previous;
}
