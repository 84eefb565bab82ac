// Key codes and button states as the form's handlers see them, through SDL's real event
// queue: events pushed into SDL reach the sink with virtual-key codes and client coordinates.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Input.h"
#include "platform/Video.h"
#include "platform/Window.h"

namespace {

struct TKeyCase {
  int32_t SdlKey;
  uint16_t Expected;
  uint16_t SdlMod = KMOD_NONE;
};

TEST(VirtualKeys, MapAsTheHandlersExpect) {
  const TKeyCase Cases[] = {
      {SDLK_ESCAPE, 27}, {SDLK_p, 80},      {SDLK_UP, 38},      {SDLK_DOWN, 40},
      {SDLK_LEFT, 37},   {SDLK_RIGHT, 39},  {SDLK_a, 65},       {SDLK_z, 90},
      {SDLK_0, 48},      {SDLK_9, 57},      {SDLK_RETURN, 13},  {SDLK_SPACE, 32},
      {SDLK_F1, 112},    {SDLK_F12, 123},   {SDLK_KP_0, 96, KMOD_NUM}, {SDLK_KP_9, 105, KMOD_NUM},
      {SDLK_LSHIFT, 16}, {SDLK_RCTRL, 17},  {SDLK_BACKSPACE, 8}, {SDLK_MINUS, 189},
      {SDLK_AUDIOPLAY, VkUnmapped},
      // The keypad with NumLock on: its digits.
      {SDLK_KP_8, 104, KMOD_NUM}, {SDLK_KP_2, 98, KMOD_NUM}, {SDLK_KP_5, 101, KMOD_NUM},
      {SDLK_KP_PERIOD, 110, KMOD_NUM},
      // With NumLock off: the keys printed below the digits, so keypad 8 and 2 move the
      // camera as the arrows do.
      {SDLK_KP_8, 38}, {SDLK_KP_2, 40}, {SDLK_KP_4, 37}, {SDLK_KP_6, 39},
      {SDLK_KP_7, 36}, {SDLK_KP_1, 35}, {SDLK_KP_9, 33}, {SDLK_KP_3, 34},
      {SDLK_KP_0, 45}, {SDLK_KP_PERIOD, 46}, {SDLK_KP_5, 12},
      {SDLK_KP_8, 38, KMOD_CAPS | KMOD_LCTRL},
      // The keys that are not keypad digits ignore NumLock.
      {SDLK_KP_PLUS, 107}, {SDLK_KP_PLUS, 107, KMOD_NUM}, {SDLK_KP_ENTER, 13},
      {SDLK_UP, 38, KMOD_NUM}, {SDLK_8, 56}, {SDLK_8, 56, KMOD_NUM},
  };
  for (const TKeyCase& Case : Cases)
    EXPECT_EQ(VirtualKeyFromSdl(Case.SdlKey, Case.SdlMod), Case.Expected)
        << SDL_GetKeyName(Case.SdlKey) << " with modifiers 0x" << std::hex << Case.SdlMod;
}

TEST(ShiftState, CombinesModifiersAndButtons) {
  EXPECT_EQ(ShiftStateFromSdl(0, 0), 0);
  EXPECT_EQ(ShiftStateFromSdl(0, SDL_BUTTON_LMASK), ssLeft);
  EXPECT_EQ(ShiftStateFromSdl(0, SDL_BUTTON_RMASK), ssRight);
  EXPECT_EQ(ShiftStateFromSdl(0, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), ssLeft | ssRight);
  EXPECT_EQ(ShiftStateFromSdl(KMOD_LSHIFT, SDL_BUTTON_MMASK), ssShift | ssMiddle);
  EXPECT_EQ(ShiftStateFromSdl(KMOD_RCTRL | KMOD_LALT, 0), ssCtrl | ssAlt);
}

// Records what the loop delivers; ends the loop at the first timer tick.
class TRecordingSink : public TEventSink {
 public:
  explicit TRecordingSink(TEventLoop*& Loop) : Loop_(Loop) {}
  void OnTimer() override {
    Log.push_back("timer");
    Loop_->Terminate();
  }
  void OnKeyDown(uint16_t Key, TShiftState) override { Log.push_back("key " + std::to_string(Key)); }
  void OnMouseDown(TMouseButton Button, TShiftState, int X, int Y) override {
    Log.push_back("down " + std::to_string(static_cast<int>(Button)) + " " + std::to_string(X) +
                  "," + std::to_string(Y));
  }
  void OnMouseMove(TShiftState Shift, int X, int Y) override {
    Log.push_back("move " + std::to_string(Shift) + " " + std::to_string(X) + "," +
                  std::to_string(Y));
  }
  void OnCloseRequest() override { Log.push_back("close"); }
  std::vector<std::string> Log;

 private:
  TEventLoop*& Loop_;
};

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    if (!StartVideo(Error)) GTEST_SKIP() << "no video: " << Error;
    Window.SetCaption("event loop test");
    Window.SetBounds(0, 0, 320, 240);
    Window.GetDC();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void Push(SDL_Event Event) { ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError(); }
  SDL_Event Key(SDL_Keycode Sym, bool Repeat = false, uint16_t Mod = KMOD_NONE) {
    SDL_Event E{};
    E.key.keysym.mod = Mod;
    E.type = SDL_KEYDOWN;
    E.key.windowID = Window.WindowId();
    E.key.state = SDL_PRESSED;
    E.key.repeat = Repeat;
    E.key.keysym.sym = Sym;
    return E;
  }
  TPlatformWindow Window;
};

TEST_F(EventLoopTest, QueuedInputReachesTheSinkBeforeTheTick) {
  TEventLoop* LoopRef = nullptr;
  TRecordingSink Sink(LoopRef);
  TEventLoop Loop(Window, Sink, {30, false});
  LoopRef = &Loop;

  Push(Key(SDLK_ESCAPE));
  Push(Key(SDLK_p));
  Push(Key(SDLK_UP, true));  // auto-repeat counts
  // The event's own modifier state decides what a keypad key is.
  Push(Key(SDLK_KP_8));
  Push(Key(SDLK_KP_2, false, KMOD_NUM));
  SDL_Event Motion{};
  Motion.type = SDL_MOUSEMOTION;
  Motion.motion.windowID = Window.WindowId();
  Motion.motion.x = 17;
  Motion.motion.y = 42;
  Motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
  Push(Motion);
  SDL_Event Button{};
  Button.type = SDL_MOUSEBUTTONDOWN;
  Button.button.windowID = Window.WindowId();
  Button.button.button = SDL_BUTTON_RIGHT;
  Button.button.state = SDL_PRESSED;
  Button.button.x = 5;
  Button.button.y = 6;
  Push(Button);
  SDL_Event Close{};
  Close.type = SDL_WINDOWEVENT;
  Close.window.windowID = Window.WindowId();
  Close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(Close);
  SDL_Event Other = Key(SDLK_DOWN);
  Other.key.windowID = Window.WindowId() + 1000;  // another window's key: not ours
  Push(Other);

  Loop.Run();
  const std::vector<std::string> Expected = {
      "key 27", "key 80", "key 38", "key 38", "key 98", "move " + std::to_string(ssLeft | ssRight) + " 17,42",
      "down 1 5,6", "close", "timer"};
  EXPECT_EQ(Sink.Log, Expected);
}

TEST_F(EventLoopTest, TerminateStopsDispatchAtOnce) {
  // A handler that ends the loop (as Esc does) leaves the rest of the queue undelivered.
  class TStopOnKey : public TRecordingSink {
   public:
    using TRecordingSink::TRecordingSink;
    TEventLoop* Loop = nullptr;
    void OnKeyDown(uint16_t Key, TShiftState S) override {
      TRecordingSink::OnKeyDown(Key, S);
      Loop->Terminate();
    }
  };
  TEventLoop* LoopRef = nullptr;
  TStopOnKey Sink(LoopRef);
  TEventLoop Loop(Window, Sink, {30, false});
  LoopRef = &Loop;
  Sink.Loop = &Loop;
  Push(Key(SDLK_ESCAPE));
  Push(Key(SDLK_p));
  Loop.Run();
  EXPECT_EQ(Sink.Log, std::vector<std::string>{"key 27"});
}

}  // namespace
