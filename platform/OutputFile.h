// Files the program writes because its command line asked for them (pictures, the
// benchmark's figures). A file is never left half-written under the asked name, and no path
// is ever removed that the program did not make:
//
//   - a name that is free, or holds a regular file, is written under a temporary name beside
//     it (made for this write alone: created exclusively, never through a link) and renamed
//     into place once complete, so the asked name holds the old file or the whole new one;
//   - anything else standing under the name (a terminal, a pipe, /dev/null, a device) is
//     written through as it is, never replaced nor removed.
//
// Failures name the file and give the system's reason ("No space left on device").
#pragma once

#include <cstddef>
#include <string>

// What can be told before anything is drawn: "" when FileName looks writable (its folder
// exists and may be written, and the name is not a folder nor a file that may not be
// written), else why not, as "Cannot write \"FILE\": ...".
std::string OutputFileProblem(const std::string& FileName);

// Writes Size bytes to FileName as above. Throws EOrreryError "Cannot write \"FILE\": reason".
void WriteOutputFile(const std::string& FileName, const void* Bytes, size_t Size);
void WriteOutputFile(const std::string& FileName, const std::string& Bytes);
