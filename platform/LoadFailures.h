// The scene's files that failed to load in this run. The loaders report their own failures
// (a message box, an error passed on, a false result); this register learns from those
// reports which files they were about, so that a run which makes pictures, a video or figures
// can name every damaged or missing file at its end and say so in its exit status.
//
// A loader's caller names the file it is loading for the length of the load (TLoadingFile);
// a message shown while it loads, or an error leaving the load, counts as that file's
// failure. Loads nest (a model loads its textures): the innermost file is the one meant.
#pragma once

#include <string>
#include <vector>

class TLoadingFile {
 public:
  explicit TLoadingFile(std::string FileName);
  // An error passing through marks the file as failed, unless a file loaded inside this one
  // (or this one itself) was already marked while it loaded.
  ~TLoadingFile();
  TLoadingFile(const TLoadingFile&) = delete;
  TLoadingFile& operator=(const TLoadingFile&) = delete;

 private:
  int ExceptionsAtStart_;
  long NotesAtStart_;
};

// Marks the innermost file being loaded as failed; nothing when no load is under way. Every
// message box calls it: the loaders show messages only about failures.
void NoteLoadFailure();
// Marks FileName as failed.
void NoteLoadFailure(const std::string& FileName);
// Every file marked so far, each once, in the order they were first marked.
std::vector<std::string> LoadFailures();
// Forgets every mark (for tests that load in one process again and again).
void ClearLoadFailures();
