#include "platform/EventLoop.h"

#include <SDL.h>

#include "platform/FrameClock.h"
#include "platform/Window.h"
#include "platform/X11WindowWatch.h"

TEventLoop::TEventLoop(TPlatformWindow& Window, TEventSink& Sink, TEventLoopOptions Options)
    : Window_(Window), Sink_(Sink), Options_(Options) {}

void TEventLoop::Run() {
  TFrameClock Clock(Options_.TimerIntervalMs, SDL_GetTicks64());
  while (!Terminated_) {
    SDL_Event Event;
    const uint64_t Wait = Options_.Unpaced ? 0 : Clock.TimeUntilDue(SDL_GetTicks64());
    // Sleep until an event arrives or the next tick falls due, then take everything queued.
    if (Wait > 0 && SDL_WaitEventTimeout(&Event, static_cast<int>(Wait))) Dispatch(Event);
    DispatchPending();
    // An X error may have told of the window's destruction before the server's notice came.
    if (!Terminated_ && WindowDestroyed()) Sink_.OnCloseRequest();
    if (Terminated_) break;
    // The window manager publishes its frame only after mapping; keep the outer size right.
    if (Window_.FollowFrameExtents()) Sink_.OnResize();
    if (Options_.Unpaced || Clock.TakeTick(SDL_GetTicks64())) Sink_.OnTimer();
  }
}

void TEventLoop::DispatchPending() {
  SDL_Event Event;
  while (!Terminated_ && SDL_PollEvent(&Event)) Dispatch(Event);
}

void TEventLoop::Dispatch(const SDL_Event& Event) {
  if (Terminated_) return;
  const uint32_t Id = Window_.WindowId();
  switch (Event.type) {
    case SDL_QUIT:
      Sink_.OnCloseRequest();
      break;
    case SDL_SYSWMEVENT:
      // The window destroyed by another client: closed as its close control would close it.
      if (WindowDestroyed(Event)) Sink_.OnCloseRequest();
      break;
    case SDL_WINDOWEVENT:
      if (Event.window.windowID != Id) break;
      if (Event.window.event == SDL_WINDOWEVENT_CLOSE) Sink_.OnCloseRequest();
      if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Sink_.OnResize();
      break;
    case SDL_KEYDOWN:
      // Auto-repeated key-downs count like the first one.
      if (Event.key.windowID != Id) break;
      Sink_.OnKeyDown(VirtualKeyFromSdl(Event.key.keysym.sym, Event.key.keysym.mod),
                      ShiftStateFromSdl(Event.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr)));
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (Event.button.windowID != Id || Event.button.which == SDL_TOUCH_MOUSEID) break;
      TMouseButton Button = TMouseButton::mbOther;
      if (Event.button.button == SDL_BUTTON_LEFT) Button = TMouseButton::mbLeft;
      else if (Event.button.button == SDL_BUTTON_RIGHT) Button = TMouseButton::mbRight;
      else if (Event.button.button == SDL_BUTTON_MIDDLE) Button = TMouseButton::mbMiddle;
      Sink_.OnMouseDown(Button,
                        ShiftStateFromSdl(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)),
                        Event.button.x, Event.button.y);
      break;
    }
    case SDL_MOUSEMOTION:
      if (Event.motion.windowID != Id || Event.motion.which == SDL_TOUCH_MOUSEID) break;
      Sink_.OnMouseMove(ShiftStateFromSdl(SDL_GetModState(), Event.motion.state), Event.motion.x,
                        Event.motion.y);
      break;
    default:
      break;
  }
}
