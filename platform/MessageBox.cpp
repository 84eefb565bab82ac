#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/LoadFailures.h"
#include "platform/StopSignals.h"
#include "platform/X11BoxFocus.h"

namespace {

void WriteToStderr(const std::string& Text, const std::string& Caption) {
  std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
  std::fflush(stderr);
}

// One OK button that Return and Esc both answer.
void ShowBox(const std::string& Text, const std::string& Caption) {
  SDL_MessageBoxButtonData Button = {};
  Button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  Button.text = "OK";
  SDL_MessageBoxData Box = {};
  Box.flags = SDL_MESSAGEBOX_INFORMATION;
  Box.window = nullptr;  // no owner window: the box stands on its own, as the loaders' boxes do
  Box.title = Caption.c_str();
  Box.message = Text.c_str();
  Box.numbuttons = 1;
  Box.buttons = &Button;
  int Pressed = 0;
  // Without a window manager nothing else would give the box the keyboard.
  const bool OnX11 = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() &&
                     std::string(SDL_GetCurrentVideoDriver()) == "x11";
  std::unique_ptr<TX11BoxFocus> Focus = OnX11 ? std::make_unique<TX11BoxFocus>(Caption) : nullptr;
  SDL_ShowMessageBox(&Box, &Pressed);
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
    // The box waits in SDL's own loop, which nothing of the program's can leave: a stop
    // signal ends the process there and then (nothing is being written while it waits).
    SetStopEndsAtOnce(true);
    ShowBox(Text, Caption);
    SetStopEndsAtOnce(false);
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
