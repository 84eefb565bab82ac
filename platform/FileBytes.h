// The one whole-file read: every loader looks at its file once, from memory.
//
// Only regular files are read. A name that leads to anything else (a FIFO, a device, a
// socket) is opened without blocking, so that a pipe with no writer cannot hold the program,
// found not to be a file by fstat, and refused unread; so is a file larger than the cap its
// caller gives, before anything is allocated for it. The caps, one a kind of file, sit far
// above any real file of the kind, so that a name swapped for something endless (a link to
// /dev/zero) or huge cannot take the machine's memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// GLSL sources: the scene's are a few kB.
constexpr uint64_t MaxShaderFileBytes = uint64_t(4) << 20;
// 3DS models: real ones stay within a few MB; the cap is the most a decoded texture may take,
// so that no asset makes the program hold more than a texture can.
constexpr uint64_t MaxModelFileBytes = uint64_t(64) << 20;
// Pictures (the textures and the room bitmaps): the largest picture a reader decodes takes
// 64 MB as RGBA (image/ImageLimits.h); a file larger than that and 1 MB of headers,
// colour table and trailers holds more than any picture that could load.
constexpr uint64_t MaxPictureFileBytes = (uint64_t(64) << 20) + (uint64_t(1) << 20);

enum class TReadStatus {
  Done,        // the file's bytes up to its end (see TFileRead::Shorter)
  CannotOpen,  // missing, not permitted, or a folder (ErrorNumber says which)
  NotRegular,  // a FIFO, a device or a socket: refused unread
  TooLarge,    // larger than the caller's cap: refused unread (or cut off, had it grown)
  CannotRead,  // a read failed; Bytes holds what came before it
};

struct TFileRead {
  TReadStatus Status = TReadStatus::Done;
  int ErrorNumber = 0;   // errno of the failed open or read (EISDIR for a folder); 0 otherwise
  bool Shorter = false;  // the file ended before the size it had when it was opened
  uint64_t MaxBytes = 0; // the cap the read was given
};

// Reads Path into Bytes, replacing what they held; at most MaxBytes. A file that shrinks
// while it is read gives what it still had, with Shorter set; one that grows gives its new
// end too, up to the cap.
TFileRead ReadWholeFile(const std::string& Path, std::vector<uint8_t>& Bytes, uint64_t MaxBytes);

// Opens Path for reading when it is a regular file of at most MaxBytes, without ever waiting
// on a FIFO: the descriptor (blocking as usual, closed on exec; the caller closes it), with
// its size in Size; or -1, with Read's Status (CannotOpen, NotRegular, TooLarge) and
// ErrorNumber saying why. For readers that hand the file on (the music player's stream).
int OpenRegularFile(const std::string& Path, uint64_t MaxBytes, TFileRead& Read, uint64_t& Size);

// Why Read failed, in a few words that name no file ("No such file or directory", "it is a
// directory", "it is not a regular file", "it is larger than 4194304 bytes"); "" when it
// did not.
std::string FileReadFault(const TFileRead& Read);
