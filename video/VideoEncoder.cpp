#include "video/VideoEncoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

#include "platform/Errors.h"
#include "platform/ProgramFolders.h"
#include "video/ModuleImage.h"
#include "video/VideoModule.h"

namespace {

// The module beside the program when there is one (the build tree), the installed library
// folder's otherwise; never the working directory, which holds the scene's files and whatever
// else the user put there, nor a path from the environment.
std::string VideoModulePath() {
  const std::string Beside = ProgramFolder() + VideoModuleFile;
  if (access(Beside.c_str(), F_OK) == 0) return Beside;
  return InstalledLibraryFolder() + VideoModuleFile;
}

const TVideoModule& LoadVideoModule() {
  const std::string File = VideoModulePath();
  // A file that is missing is left to dlopen, whose message says so; one it would map past
  // its end is refused here.
  if (access(File.c_str(), F_OK) == 0) {
    const std::string Problem = ModuleImageProblem(File);
    if (!Problem.empty()) throw EOrreryError("Cannot load the video module: \"" + File + "\" " + Problem);
  }
  // Kept loaded until the process ends: the writer's thread and FFmpeg's own state live in it.
  void* Library = dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Library) throw EOrreryError(std::string("Cannot load the video module: ") + dlerror());
  using TEntry = const TVideoModule* (*)();
  const auto Entry = reinterpret_cast<TEntry>(dlsym(Library, VideoModuleEntry));
  const TVideoModule* Module = Entry ? Entry() : nullptr;
  if (!Module || Module->Version != TVideoModule::CurrentVersion)
    throw EOrreryError("The video module \"" + File + "\" does not belong to this program");
  return *Module;
}

// Loaded once, on first use; a failed load is tried again (and reported again) next time.
const TVideoModule& VideoModule() {
  static std::mutex Lock;
  static const TVideoModule* Loaded = nullptr;
  std::lock_guard<std::mutex> Guard(Lock);
  if (!Loaded) Loaded = &LoadVideoModule();
  return *Loaded;
}

}  // namespace

double SoundDurationSeconds(const std::string& FileName) {
  return VideoModule().SoundDurationSeconds(FileName);
}

TVideoEncoder::TVideoEncoder(const TVideoSettings& Settings)
    : Writer_(VideoModule().OpenWriter(Settings)) {}

TVideoEncoder::~TVideoEncoder() = default;

uint8_t* TVideoEncoder::AcquireFrame() { return Writer_->AcquireFrame(); }
void TVideoEncoder::SubmitFrame() { Writer_->SubmitFrame(); }
double TVideoEncoder::WaitedMs() const { return Writer_->WaitedMs(); }
bool TVideoEncoder::Failed() const { return Writer_->Failed(); }
std::string TVideoEncoder::Error() const { return Writer_->Error(); }
int TVideoEncoder::Finish() { return Writer_->Finish(); }
int TVideoEncoder::FinishBeside(std::string& KeptAs) { return Writer_->FinishBeside(KeptAs); }
void TVideoEncoder::Abandon() { Writer_->Abandon(); }
TEncoderFigures TVideoEncoder::Figures() const { return Writer_->Figures(); }
size_t TVideoEncoder::QueueBytes() const { return Writer_->QueueBytes(); }
