// The UI thread's event loop: input events for the main window and the frame timer, one at a
// time. Input waiting in the queue is handled before a due tick, as a low-priority timer
// message would be; a tick runs its frame to the end before anything else is looked at.
#pragma once

#include <cstdint>

#include "platform/Input.h"

class TPlatformWindow;

// What the form binds to the window's and the timer's events.
class TEventSink {
 public:
  virtual ~TEventSink() = default;
  virtual void OnTimer() = 0;
  virtual void OnKeyDown(uint16_t Key, TShiftState Shift) = 0;
  virtual void OnMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void OnMouseMove(TShiftState Shift, int X, int Y) = 0;
  // The window's close control, the session asking the program to quit, or the window
  // destroyed by another client.
  virtual void OnCloseRequest() = 0;
  // The window's drawing area may have changed size (the user, or the window manager's
  // frame once published).
  virtual void OnResize() {}
};

struct TEventLoopOptions {
  uint32_t TimerIntervalMs = 30;
  // Frames back to back, with no wait for the timer (the benchmark).
  bool Unpaced = false;
};

class TEventLoop {
 public:
  TEventLoop(TPlatformWindow& Window, TEventSink& Sink, TEventLoopOptions Options = {});
  // Runs until Terminate is called by a handler.
  void Run();
  // Ends the loop once the running handler returns; nothing else is dispatched.
  void Terminate() { Terminated_ = true; }
  bool Terminated() const { return Terminated_; }
  // Handles the events already queued (the loop's input step, without the timer).
  void DispatchPending();

 private:
  void Dispatch(const union SDL_Event& Event);

  TPlatformWindow& Window_;
  TEventSink& Sink_;
  TEventLoopOptions Options_;
  bool Terminated_ = false;
};
