// What the installation and package tests share: the build tree installed into a temporary
// staging folder (as `make install DESTDIR=...` does), the list of files an installation
// must hold, and the frame the build tree's program draws in build/assets to compare with.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// `cmake --install` of the build tree under Prefix, staged in a temporary folder.
class TStagedInstall {
 public:
  explicit TStagedInstall(const std::string& Prefix);
  bool Ready() const { return Ready_; }
  const std::string& Log() const { return Log_; }
  const std::string& Root() const { return Root_.Path(); }  // DESTDIR
  const std::string& Prefix() const { return Prefix_; }
  // A path under the prefix, "bin/orrery" for instance.
  std::string Path(const std::string& Relative) const { return Root_.Path() + Prefix_ + "/" + Relative; }
  std::string Program() const { return Path("bin/orrery"); }

 private:
  TTempDir Root_;
  std::string Prefix_, Log_;
  bool Ready_ = false;
};

// Every file (not folder) below Dir, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& Dir);

// The files an installation holds, relative to its prefix: the program, its module, each
// file of build/assets/.generated and each shader source, the menu entry, the icons, the
// manual page and the documents.
std::set<std::string> InstalledFiles();

// The options of the frame the tests compare (small, for speed), and that frame's PNG as
// the build tree's program writes it in a copy of build/assets.
std::vector<std::string> FrameArgs(const std::string& File);
std::vector<uint8_t> BuildTreeFrame();

// The architecture's library folder's private part, "lib/x86_64-linux-gnu/orrery".
std::string InstalledLibraryDir();
