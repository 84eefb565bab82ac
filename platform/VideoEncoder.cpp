#include "platform/VideoEncoder.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/Errors.h"
#include "platform/ProgramFolders.h"
#include "platform/video/VideoWriter.h"

namespace {

const TVideoModule& LoadVideoModule() {
  // Beside the program or in the installed library folder; never the working directory, which
  // holds the scene's files and whatever else the user put there.
  const std::string File = VideoModulePath();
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
void TVideoEncoder::Abandon() { Writer_->Abandon(); }
TEncoderFigures TVideoEncoder::Figures() const { return Writer_->Figures(); }
size_t TVideoEncoder::QueueBytes() const { return Writer_->QueueBytes(); }
