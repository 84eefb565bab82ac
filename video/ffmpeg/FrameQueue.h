// The frame buffers between the renderer and the encoder's thread: the caller fills a free
// buffer and queues it, the thread hands each queued frame to the work it was given and
// frees the buffer again. The queue is bounded, so memory does not grow with the length of
// the video, and the caller waits when the thread falls behind.
//
// The thread starts at the lowest priority, taking the time the renderer leaves idle; when
// the caller has waited on it too long, its work moves to a thread at the normal priority.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "video/VideoModule.h"

class TFrameQueue {
 public:
  // Called on the encoder's thread for each queued frame, in order; adds the time it spent to
  // Spent's EncodeMs and SoundMs. An exception from it fails the queue with its text, and the
  // frames after it are dropped.
  using TWork = std::function<void(const uint8_t* Frame, TEncoderFigures& Spent)>;

  // Buffers of FrameBytes each (at least one), and the thread that works through them.
  TFrameQueue(size_t FrameBytes, int Buffers, TWork Work);
  // Stops the thread (see Stop).
  ~TFrameQueue();
  TFrameQueue(const TFrameQueue&) = delete;
  TFrameQueue& operator=(const TFrameQueue&) = delete;

  // A free buffer; waits while every buffer is queued. nullptr once the work has failed.
  uint8_t* Acquire();
  // Queues the buffer Acquire gave.
  void Submit();
  // Works through what is queued, then ends the thread.
  void Stop();

  bool Failed() const { return Failed_; }
  std::string Error() const;
  double WaitedMs() const;
  TEncoderFigures Figures() const;
  size_t Bytes() const;

 private:
  std::chrono::milliseconds StarvedAfter() const;
  void Run(bool Background);
  void MoveWorkToNormalPriority(std::unique_lock<std::mutex>& Guard);

  TWork Work_;
  std::vector<std::vector<uint8_t>> Buffers_;
  std::deque<int> Free_, Full_;
  int Acquired_ = -1;
  bool Stopping_ = false;
  mutable std::mutex Lock_;
  std::condition_variable Changed_;
  std::thread Worker_;
  bool InBackground_ = true;  // the worker runs at the lowest priority
  bool WorkerLeft_ = false;   // the background worker has stopped, for its successor
  double WaitedMs_ = 0;
  std::atomic<bool> Failed_{false};
  std::string ErrorText_;
  TEncoderFigures Figures_;  // under Lock_; the worker adds to it as each frame is done
  int FramesDone_ = 0;       // the worker's own count
};
