#include "app/Unit1.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "scene/CameraInput.h"
#include "platform/FrameChecks.h"
#include "app/Music.h"
#include "platform/Screenshot.h"
#include "platform/StopSignals.h"
#include "platform/SwapInterval.h"
#include "platform/Video.h"
#include "render/gl1/DrawState.h"
#include "render/gl1/Frame.h"
#include "render/gl1/Scene.h"
#include "render/gl1/SceneStartup.h"
#include "render/gl1/SceneState.h"
#include "render/gl1/TourFrames.h"
#include "scene/Camera.h"

TForm1::TForm1(TFormOptions Options) : Options_(std::move(Options)) {
  if (Options_.StartFrame > 1) Tour_.JumpTo(Options_.StartFrame);
}

TForm1::~TForm1() {
  // A form that is torn down without a close (start-up failed) still lets go of its context.
  if (RC) {
    DeactivateGLContext();
    DeleteGLContext(RC);
    RC = nullptr;
  }
  if (DC) {
    Window.ReleaseDC(DC);
    DC = nullptr;
  }
  ContextCurrent_ = false;
}

void TForm1::FormCreate() {
  if (Options_.PlayMusic) StartMusic(MediaPlayer1);
  else OpenMusic(MediaPlayer1);
  StartupStepEnded(TStartupStep::Music);
  Init();
  if (GLLibrariesMissing_) return;
  // The state's start values, the fixed GL state and the render targets; unit 0 made
  // active, the 13 models, the room's display list, the six programs.
  StartScene(ClientWidth_, ClientHeight_, [this](TSceneStartStep Step) {
    static constexpr TStartupStep Steps[SceneStartStepCount] = {
        TStartupStep::Context, TStartupStep::Models, TStartupStep::Room, TStartupStep::Shaders};
    StartupStepEnded(Steps[static_cast<int>(Step)]);
  });
}

void TForm1::Init() {
  MediaPlayer1.Hide();

  // The outer rectangle, frame included, covers the screen; the client area is smaller.
  // --size gives the drawing area itself, with the frame round it.
  const TScreenSize Screen = ScreenSize();
  Window.SetCaption("Opengl");
  if (Options_.Width > 0 && Options_.Height > 0) {
    Window.SetClientBounds(0, 0, Options_.Width, Options_.Height);
    if (!Options_.Hidden && Screen.Width > 0 &&
        (Options_.Width > Screen.Width || Options_.Height > Screen.Height))
      std::fprintf(stderr,
                   "orrery: --size %dx%d is larger than the screen (%d x %d); the window manager "
                   "may make the drawing area smaller\n",
                   Options_.Width, Options_.Height, Screen.Width, Screen.Height);
  } else {
    Window.SetBounds(0, 0, Screen.Width, Screen.Height);
  }

  DC = Window.GetDC();
  if (!LoadGLLibraries("libGL.so.1", "libGLU.so.1")) {
    GLLibrariesMissing_ = true;
    return;
  }
  RC = CreateGLContext(DC, TPixelFormat());
  ActivateGLContext(DC, RC);
  ContextCurrent_ = true;
  // Back-to-back frames do not wait for the display.
  if (Options_.Unpaced) SetSwapInterval(0);

  // The client area as it is now, after the geometry above: the cube faces keep this
  // aspect's projection for the whole run; the camera's views follow resizes.
  FixDrawingArea();
}

void TForm1::FixDrawingArea() {
  const TRect Client = Window.ClientRect();
  ClientWidth_ = Client.Width;
  ClientHeight_ = Client.Height;
  if (Observer_) Observer_->DrawingAreaSet(ClientWidth_, ClientHeight_);
}

void TForm1::Timer1Timer() {
  // Start-up that stopped before a context existed leaves nothing to draw with.
  if (!HasRenderingContext()) return;

  // The tour's step (or the paused frame again, or a jump's frames), described for the
  // drawing area as it is now: the camera's views keep its proportions, the cube faces the
  // projection of start-up.
  const TTourTick Tick = Tour_.Tick(SceneMotion, SceneResources.Bounds, ClientWidth_, ClientHeight_,
                                    SceneProjection(ClientWidth_, ClientHeight_), SceneResources.Projection);
  TFrameHooks Hooks;
  Hooks.StageEnded = [this](TFrameStage Stage) { StageEnded(Stage); };
  Hooks.Present = [this, &Tick] {
    // FrameCount is this frame's number by now (1 for the first). A paused frame drawn again
    // is no new frame: its picture was saved when it was first drawn.
    const auto Screenshot = Options_.Screenshots.find(SceneMotion.FrameCount);
    if (Tick.Stepped && Screenshot != Options_.Screenshots.end()) TakeScreenshot(Screenshot->second);
    if (SavePicture_) SaveShownPicture();
    if (Present_) Present_();
    else SwapGLBuffers(DC);
  };
  static const std::vector<std::string> NoOverlay;
  RenderTourTick(Tick, ShowKeys_ ? KeysOverlayLines() : NoOverlay, Hooks);
  if (Options_.CheckGLErrors) CheckFrameEnd(SceneMotion.FrameCount);
}

void TForm1::TakeScreenshot(const std::string& File) {
  try {
    WritePicture(File, ReadBackBuffer(ClientWidth_, ClientHeight_));
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "orrery: %s\n", Error.what());
    ScreenshotWritten_ = false;
  }
}

void TForm1::FormClose() {
  ++CloseCount_;
  if (Options_.TraceClose) {
    std::fprintf(stderr, "orrery: FormClose\n");
    std::fflush(stderr);
  }
  if (HasRenderingContext()) UseProgram(0);
  // The models go while the context is still current, so their texture deletions reach it.
  ReleaseModels();
  if (RC) {
    DeactivateGLContext();
    DeleteGLContext(RC);
    RC = nullptr;
  }
  ContextCurrent_ = false;
  if (DC) {
    Window.ReleaseDC(DC);
    DC = nullptr;
  }
}

void TForm1::Close() {
  if (Closing_) return;
  Closing_ = true;
  FormClose();
  if (Loop_) Loop_->Terminate();
}

void TForm1::ShowAndRun() {
  if (Closing_) return;
  if (!Options_.Hidden) {
    Window.Show();
    OnResize();  // showing applies the window's geometry
  }
  TEventLoop Loop(Window, *this, TEventLoopOptions{30, Options_.Unpaced});
  Loop_ = &Loop;
  Loop.Run();
  Loop_ = nullptr;
}

void TForm1::OnTimer() {
  if (Closing_) return;
  // A stop signal closes the form between frames. A present hook (a recording) looks at it
  // itself, at the end of the frame, so that the frames it holds are handed on first.
  if (StopSignal() && !Present_) {
    Close();
    return;
  }
  if (Observer_) Observer_->FrameStarting();
  Timer1Timer();
  if (Observer_) Observer_->FrameEnded(SceneMotion.FrameCount);
  // Without a context no frame is drawn, and a run with a frame limit has nothing to wait for.
  if (Options_.FramesLimit > 0 &&
      (SceneMotion.FrameCount >= Options_.FramesLimit || !HasRenderingContext()))
    Close();
}

void TForm1::OnKeyDown(uint16_t Key, TShiftState Shift) {
  // The keys' overlay goes at the next key, whatever it is.
  const bool KeysWereShown = ShowKeys_;
  ShowKeys_ = false;
  const TViewerCommand Command = ViewerCommandForKey(Key, Shift, Tour_.Paused());
  FormKeyDown([this] { Close(); }, Key, Shift);
  if (!Closing_) RunViewerCommand(Command, KeysWereShown);
}

void TForm1::OnMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FormMouseDown(Button, Shift, X, Y);
}

void TForm1::OnMouseMove(TShiftState Shift, int X, int Y) { FormMouseMove(Shift, X, Y); }

void TForm1::OnCloseRequest() { Close(); }

void TForm1::OnResize() {
  // The next frame is described for the new drawing area.
  if (HasRenderingContext()) FixDrawingArea();
}
