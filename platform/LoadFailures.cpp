#include "platform/LoadFailures.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// One thread loads everything (the UI thread), so one register serves the process.
struct TLoadRegister {
  std::vector<std::string> Loading;  // the files being loaded, innermost last
  std::vector<std::string> Failed;
  long Notes = 0;                    // marks made, counting repeats
};
TLoadRegister Register;

}  // namespace

TLoadingFile::TLoadingFile(std::string FileName)
    : ExceptionsAtStart_(std::uncaught_exceptions()), NotesAtStart_(Register.Notes) {
  Register.Loading.push_back(std::move(FileName));
}

TLoadingFile::~TLoadingFile() {
  const bool Unwinding = std::uncaught_exceptions() > ExceptionsAtStart_;
  if (Unwinding && Register.Notes == NotesAtStart_) NoteLoadFailure(Register.Loading.back());
  Register.Loading.pop_back();
}

void NoteLoadFailure() {
  if (!Register.Loading.empty()) NoteLoadFailure(Register.Loading.back());
}

void NoteLoadFailure(const std::string& FileName) {
  ++Register.Notes;
  if (std::find(Register.Failed.begin(), Register.Failed.end(), FileName) == Register.Failed.end())
    Register.Failed.push_back(FileName);
}

std::vector<std::string> LoadFailures() { return Register.Failed; }

void ClearLoadFailures() { Register.Failed.clear(); }
