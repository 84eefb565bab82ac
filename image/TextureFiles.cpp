/*
 * Sorts picture names by their ending and turns a name into the path of an existing regular file.
 * A name that could leave the folder is refused before the disk is touched. The exact spelling is
 * tried first, and only if it fails is the directory scanned for a match that ignores case. An
 * empty string is the one sign of failure.
 */
#include "image/TextureFiles.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

bool SameIgnoringCase(const std::string& A, const char* B) {
  size_t I = 0;
  for (; I < A.size() && B[I]; ++I)
    if (UpperAscii(A[I]) != UpperAscii(B[I])) return false;
  // Both must have ended: "a.bm" against "a.bmp" stops the loop without a mismatch, yet differs.
  return I == A.size() && !B[I];
}

bool IsRegularFile(const std::string& Path) {
  struct stat Info;
  return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

// Compares whole components, so "a/../b" is caught while "a..b" passes.
bool ClimbsOut(const std::string& Name) {
  size_t Start = 0;
  while (Start <= Name.size()) {
    size_t End = Name.find('/', Start);
    if (End == std::string::npos) End = Name.size();
    if (Name.compare(Start, End - Start, "..") == 0) return true;
    Start = End + 1;
  }
  return false;
}

}  // namespace

TImageKind ImageKindOf(const std::string& Name) {
  std::string Tail = Name.size() < 4 ? Name : Name.substr(Name.size() - 4);
  for (char& C : Tail) C = UpperAscii(C);
  if (Tail == ".BMP") return TImageKind::Bmp;
  if (Tail == ".JPG") return TImageKind::Jpeg;
  if (Tail == ".TGA") return TImageKind::Tga;
  return TImageKind::None;
}

std::string ResolveTextureFile(const std::string& Folder, const std::string& Name) {
  if (Name.empty() || Name[0] == '/' || ClimbsOut(Name)) return std::string();
  const std::string Base = Folder.empty() ? std::string() : Folder + "/";
  if (IsRegularFile(Base + Name)) return Base + Name;

  const size_t Slash = Name.rfind('/');
  // Keeps its trailing slash: Folder "m" with "skins/Gun.bmp" gives "m/skins/" and the leaf
  // "Gun.bmp".
  const std::string Prefix = Base + (Slash == std::string::npos ? std::string() : Name.substr(0, Slash + 1));
  const std::string Leaf = Slash == std::string::npos ? Name : Name.substr(Slash + 1);
  if (Leaf.empty()) return std::string();

  DIR* Directory = opendir(Prefix.empty() ? "." : Prefix.c_str());
  if (!Directory) return std::string();
  std::string Found;
  int Matches = 0;
  while (const dirent* Entry = readdir(Directory)) {
    if (!SameIgnoringCase(Leaf, Entry->d_name)) continue;
    const std::string Candidate = Prefix + Entry->d_name;
    // Tested before counting, so a directory of the same name does not make a file ambiguous.
    if (!IsRegularFile(Candidate)) continue;
    Found = Candidate;
    ++Matches;
  }
  closedir(Directory);
  // Two files that differ only in case leave the name ambiguous: neither is taken.
  return Matches == 1 ? Found : std::string();
}
