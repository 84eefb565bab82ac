#include "video/ffmpeg/FrameQueue.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/MonotonicClock.h"

namespace {

// The encoder's thread starts at the lowest priority (the highest nice value).
constexpr int BackgroundNiceness = 19;

}  // namespace

TFrameQueue::TFrameQueue(size_t FrameBytes, int Buffers, TWork Work) : Work_(std::move(Work)) {
  Buffers_.resize(std::max(1, Buffers));
  for (size_t I = 0; I < Buffers_.size(); ++I) {
    Buffers_[I].resize(FrameBytes);
    Free_.push_back(static_cast<int>(I));
  }
  Worker_ = std::thread([this] { Run(true); });
}

TFrameQueue::~TFrameQueue() { Stop(); }

// How long the caller may wait for a free buffer before the encoder counts as starved, its
// work then moving to a thread at the normal priority: four frames' worth of the encoder's
// own CPU time, and at least 50 ms. With a core to spare the caller waits at most for the
// rest of one frame; only other busy programs keep a thread at nice 19 waiting longer.
std::chrono::milliseconds TFrameQueue::StarvedAfter() const {
  const double CpuPerFrame = Figures_.FramesEncoded ? Figures_.ThreadCpuMs / Figures_.FramesEncoded : 0;
  return std::chrono::milliseconds(std::max(50L, static_cast<long>(4 * CpuPerFrame)));
}

void TFrameQueue::Run(bool Background) {
  // The encoder gives way to the renderer. A frame's passes end in points where the renderer
  // waits for both of the rasteriser's threads; at an equal share the scheduler hands the
  // encoder a core in the middle of them, and the other thread and the renderer wait it out.
  // At the lowest priority it takes what the renderer leaves idle (the renderer waits on the
  // driver between passes), and the queue absorbs the difference. Linux keeps a nice value per
  // thread, so this touches no other thread; should it fail, the encoder only competes as
  // before. An unprivileged thread cannot take its priority back, hence the hand-over to a
  // new thread when other programs starve this one.
  if (Background) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BackgroundNiceness);
  while (true) {
    int Index = -1;
    {
      std::unique_lock<std::mutex> Guard(Lock_);
      Changed_.wait(Guard, [&] { return !Full_.empty() || Stopping_ || (Background && !InBackground_); });
      if (Background && !InBackground_) {
        WorkerLeft_ = true;
        Changed_.notify_all();
        return;
      }
      if (Full_.empty()) return;
      Index = Full_.front();
      Full_.pop_front();
    }
    TEncoderFigures Spent;
    const double CpuStart = ThreadCpuMilliseconds();
    bool Done = false;
    if (!Failed_) {
      try {
        Work_(Buffers_[Index].data(), Spent);
        Done = true;
      } catch (const std::exception& Error) {
        std::lock_guard<std::mutex> Guard(Lock_);
        if (!Failed_) ErrorText_ = Error.what();
        Failed_ = true;
      }
    }
    std::lock_guard<std::mutex> Guard(Lock_);
    if (Done) ++FramesDone_;
    Figures_.FramesEncoded = FramesDone_;
    Figures_.EncodeMs += Spent.EncodeMs;
    Figures_.SoundMs += Spent.SoundMs;
    Figures_.ThreadCpuMs += ThreadCpuMilliseconds() - CpuStart;
    Free_.push_back(Index);
    Changed_.notify_all();
  }
}

// Called by the caller's thread, starved of free buffers: the background worker finishes the
// frame it holds and stops, and a thread at the caller's own priority carries on.
void TFrameQueue::MoveWorkToNormalPriority(std::unique_lock<std::mutex>& Guard) {
  if (!InBackground_) return;
  InBackground_ = false;
  Changed_.notify_all();
  Changed_.wait(Guard, [this] { return WorkerLeft_; });
  Guard.unlock();
  Worker_.join();
  const int NextFrame = FramesDone_ + 1;  // no worker runs until the next one starts
  Worker_ = std::thread([this] { Run(false); });
  Guard.lock();
  Figures_.NormalPriorityFromFrame = NextFrame;
}

uint8_t* TFrameQueue::Acquire() {
  const TInstant Start = MonotonicNow();
  std::unique_lock<std::mutex> Guard(Lock_);
  auto Ready = [this] { return !Free_.empty() || Failed_; };
  if (!Changed_.wait_for(Guard, StarvedAfter(), Ready)) {
    MoveWorkToNormalPriority(Guard);
    Changed_.wait(Guard, Ready);
  }
  WaitedMs_ += MsSince(Start);
  if (Failed_) return nullptr;
  Acquired_ = Free_.front();
  Free_.pop_front();
  return Buffers_[Acquired_].data();
}

void TFrameQueue::Submit() {
  std::lock_guard<std::mutex> Guard(Lock_);
  if (Acquired_ < 0) return;
  Full_.push_back(Acquired_);
  Acquired_ = -1;
  Changed_.notify_all();
}

void TFrameQueue::Stop() {
  {
    std::lock_guard<std::mutex> Guard(Lock_);
    Stopping_ = true;
    Changed_.notify_all();
  }
  if (Worker_.joinable()) Worker_.join();
}

std::string TFrameQueue::Error() const {
  std::lock_guard<std::mutex> Guard(Lock_);
  return ErrorText_;
}

double TFrameQueue::WaitedMs() const {
  std::lock_guard<std::mutex> Guard(Lock_);
  return WaitedMs_;
}

TEncoderFigures TFrameQueue::Figures() const {
  std::lock_guard<std::mutex> Guard(Lock_);
  return Figures_;
}

size_t TFrameQueue::Bytes() const {
  size_t Bytes = 0;
  for (const auto& Buffer : Buffers_) Bytes += Buffer.size();
  return Bytes;
}
