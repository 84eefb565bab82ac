#include "app/FrameChecks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/GLEntryPoints.h"

namespace {

// Resident set size in kB, from the kernel's page counts.
long ResidentKilobytes() {
  std::FILE* File = std::fopen("/proc/self/statm", "r");
  if (!File) return -1;
  long Size = 0, Resident = 0;
  const bool Read = std::fscanf(File, "%ld %ld", &Size, &Resident) == 2;
  std::fclose(File);
  return Read ? Resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int ReportEvery() {
  static const int Every = [] {
    const char* Text = std::getenv("ORRERY_REPORT_RSS");
    return Text ? std::atoi(Text) : 0;
  }();
  return Every;
}

}  // namespace

int CheckFrameEnd(int FrameNumber) {
  int Errors = 0;
  // A context keeps one flag per kind of error; a bounded loop also ends on a lost context,
  // which may report an error for ever.
  for (GLenum Error = GL.glGetError(); Error != GL_NO_ERROR && Errors < 32; Error = GL.glGetError()) {
    ++Errors;
    const GLubyte* Text = GL.gluErrorString ? GL.gluErrorString(Error) : nullptr;
    std::fprintf(stderr, "orrery: GL error 0x%04X (%s) after frame %d\n", Error,
                 Text ? reinterpret_cast<const char*>(Text) : "?", FrameNumber);
  }
  const int Every = ReportEvery();
  if (Every > 0 && FrameNumber % Every == 0)
    std::fprintf(stderr, "orrery: frame %d resident %ld kB\n", FrameNumber, ResidentKilobytes());
  return Errors;
}
