// The one whole-file read: every loader looks at its file once, from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TReadStatus {
  Done,        // the file's bytes up to its end (see TFileRead::Shorter)
  CannotOpen,  // missing, not permitted, a folder, or (RegularFilesOnly) not a regular file
  CannotRead,  // a read failed; Bytes holds what came before it
};

struct TFileRead {
  TReadStatus Status = TReadStatus::Done;
  int ErrorNumber = 0;   // errno of the failed open or read; 0 otherwise
  bool Shorter = false;  // the file ended before the size it had when it was opened
};

enum class TFileKinds { Any, RegularFilesOnly };

// Reads Path into Bytes, replacing what they held. A folder cannot be opened. Anything else
// that opens (a pipe, a device) is read to its end unless Kinds says regular files only. A
// file that shrinks while it is read gives what it still had, with Shorter set; one that
// grows gives its new end too.
TFileRead ReadWholeFile(const std::string& Path, std::vector<uint8_t>& Bytes,
                        TFileKinds Kinds = TFileKinds::Any);
