// The modal message box of the loaders and of start-up, behind a contract small enough to
// implement twice: the SDL box of an interactive run (its text also goes to standard error)
// and standard error alone for --inspect, --benchmark and tests.
#pragma once

#include <memory>
#include <string>

class TMessageBox {
 public:
  virtual ~TMessageBox() = default;
  // Shows Text under Caption with one OK button and no owner window; returns once dismissed.
  virtual void Show(const std::string& Text, const std::string& Caption) = 0;
};

// Writes "Caption: Text" as one line on standard error.
std::unique_ptr<TMessageBox> CreateStderrMessageBox();
// SDL_ShowSimpleMessageBox, after writing the same line to standard error.
std::unique_ptr<TMessageBox> CreateSdlMessageBox();

// The box every loader reports through. Until one is installed, the standard-error box is used.
// A message shown while a file loads marks that file as failed (platform/LoadFailures.h).
void ShowMessageBox(const std::string& Text, const std::string& Caption);
// Installs Box (not owned; nullptr restores the standard-error box); returns the previous one.
TMessageBox* SetMessageBox(TMessageBox* Box);
// A line that every message shows below its own text from now on ("" for none): start-up
// says there where the scene's files were looked for when some of them are missing.
void SetMessageNote(const std::string& Note);
