// Names made beside a file the program writes: its temporary name while it is written, and
// the name a stopped recording is kept under. Each is the file's own name with something
// added before and after it, in the same folder; where that would pass the longest name the
// folder's file system takes (255 bytes on the common ones), the file's own name is cut short
// (never inside a UTF-8 character), so that a name the file system allows for the file
// always has a temporary beside it. Header only: the video module uses it too.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>

// The longest name a file in Folder may have.
inline size_t LongestNameIn(const std::string& Folder) {
  const long Longest = ::pathconf(Folder.empty() ? "." : Folder.c_str(), _PC_NAME_MAX);
  return Longest > 0 ? static_cast<size_t>(Longest) : 255;
}

// Head + FileName's last component + Tail, in FileName's folder, the component cut short
// where the whole would not fit.
inline std::string NameBeside(const std::string& FileName, const std::string& Head, const std::string& Tail) {
  const size_t Slash = FileName.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "" : FileName.substr(0, Slash + 1);
  std::string Base = Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
  const size_t Longest = LongestNameIn(Folder);
  const size_t Added = Head.size() + Tail.size();
  if (Base.size() + Added > Longest) {
    size_t Keep = Longest > Added ? Longest - Added : 0;
    while (Keep > 0 && (static_cast<unsigned char>(Base[Keep]) & 0xC0) == 0x80) --Keep;
    Base.resize(Keep);
  }
  return Folder + Head + Base + Tail;
}
