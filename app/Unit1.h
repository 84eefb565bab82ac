// The main window `Form1`: start-up (FormCreate, Init), the frame loop (Timer1Timer, every
// 30 ms), the input handlers' binding and shutdown (FormClose).
//
// Start-up stops at the first error; the caller shows it and then either ends the program
// (no rendering context) or runs what was built. No frame runs without a current context,
// and FormClose runs once, whether Esc, the window's close control or --frames ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/AudioPlayer.h"
#include "platform/EventLoop.h"
#include "platform/GLContext.h"
#include "platform/Window.h"
#include "render/gl1/Frame.h"
#include "scene/TourPlayer.h"
#include "scene/ViewerKeys.h"

// The steps of FormCreate, in their order (the stages of a frame: render/gl1/Frame.h). Context
// ends once the fixed GL state and the render targets are made.
enum class TStartupStep { Music, Context, Models, Room, Shaders };
constexpr int StartupStepCount = 5;

// Told about every start-up step that ends and every frame Timer1Timer renders, stage by
// stage (the benchmark times them with it). The buffer swap ends with the frame, whose number
// (FrameCount, 1 for the first) FrameEnded is given. DrawingAreaSet tells the drawing area's
// size when the context exists and whenever the window changes it.
class TFrameObserver {
 public:
  virtual ~TFrameObserver() = default;
  virtual void StartupStepEnded(TStartupStep) {}
  virtual void DrawingAreaSet(int Width, int Height) {}
  virtual void FrameStarting() = 0;
  virtual void StageEnded(TFrameStage) {}
  virtual void FrameEnded(int Frame) = 0;
};

struct TFormOptions {
  int FramesLimit = 0;         // close after this many frames, as Esc would; 0: no limit
  // Frame number (1 for the first) to the picture file (PNG or JPEG) its final view goes to,
  // before the swap.
  std::map<int, std::string> Screenshots;
  bool Unpaced = false;        // frames back to back, no wait for the timer
  bool TraceClose = false;     // say on standard error when FormClose runs
  bool CheckGLErrors = false;  // name on standard error every GL error a frame leaves
  // The client area's size; 0 x 0 for the design's full-screen window.
  int Width = 0, Height = 0;
  bool Hidden = false;         // never shown: frames that only make pictures (a recording)
  bool PlayMusic = true;       // false: the music is opened (its start-up rules hold), not played
  int StartFrame = 1;          // the first frame shown, worked out as a run from frame 1 has it
  std::string PictureFolder;   // where the save key's pictures go; "": the working directory
};

class TForm1 : public TEventSink {
 public:
  explicit TForm1(TFormOptions Options = TFormOptions());
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The start-up sequence: the music, Init, then the scene (StartScene: the state's start
  // values, the fixed GL state and render targets, the models, the room, the programs). An
  // error leaves it and the steps after the failing one are skipped.
  void FormCreate();
  // Window geometry and the rendering context; fixes the drawing area's size.
  void Init();
  // The shutdown sequence; runs through Close only.
  void FormClose();
  // One frame.
  void Timer1Timer();

  // Runs FormClose once and ends the event loop.
  void Close();
  // Maps the window, then runs the event loop until Close.
  void ShowAndRun();

  // True when start-up made a rendering context current; frames need it.
  bool HasRenderingContext() const { return RC != nullptr && ContextCurrent_; }
  // The window's device context and the rendering context; none outside start-up..shutdown.
  HDC DeviceContext() const { return DC; }
  HGLRC RenderingContext() const { return RC; }
  // The drawing area's size in pixels, read once the context exists (Init) and again only
  // when the window changes it; every frame, picture and check uses it. 0 x 0 before.
  int ClientWidth() const { return ClientWidth_; }
  int ClientHeight() const { return ClientHeight_; }
  // True when the GL libraries could not be loaded: the program ends without a frame.
  bool GLLibrariesMissing() const { return GLLibrariesMissing_; }
  int CloseCount() const { return CloseCount_; }
  // False when the screenshot could not be written (said on standard error).
  bool ScreenshotWritten() const { return ScreenshotWritten_; }
  void SetFrameObserver(TFrameObserver* Observer) { Observer_ = Observer; }
  // Runs in place of the buffer swap once a frame's picture is finished (a recorder reads
  // it back there); empty: the swap.
  void SetPresentHook(std::function<void()> Present) { Present_ = std::move(Present); }
  // Closes after this many frames, as Esc would; 0: no limit.
  void SetFramesLimit(int Frames) { Options_.FramesLimit = Frames; }

  TPlatformWindow Window;     // the form's own window
  TAudioPlayer MediaPlayer1;  // the background music's player

  // TEventSink: Timer1 and the window's events.
  void OnTimer() override;
  void OnKeyDown(uint16_t Key, TShiftState Shift) override;
  void OnMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void OnMouseMove(TShiftState Shift, int X, int Y) override;
  void OnCloseRequest() override;
  void OnResize() override;

 private:
  // Reads the drawing area's size from the window and tells the observer.
  void FixDrawingArea();
  void TakeScreenshot(const std::string& File);
  // The viewer's keys beyond the camera's (app/ViewerCommands.cpp); KeysWereShown: the keys'
  // overlay was on screen when the key came.
  void RunViewerCommand(TViewerCommand Command, bool KeysWereShown);
  // The frame being presented, under a new name in PictureFolder.
  void SaveShownPicture();
  void StartupStepEnded(TStartupStep Step) {
    if (Observer_) Observer_->StartupStepEnded(Step);
  }
  void StageEnded(TFrameStage Stage) {
    if (Observer_) Observer_->StageEnded(Stage);
  }

  TFormOptions Options_;
  HDC DC = nullptr;
  HGLRC RC = nullptr;
  int ClientWidth_ = 0, ClientHeight_ = 0;
  TEventLoop* Loop_ = nullptr;
  TFrameObserver* Observer_ = nullptr;
  std::function<void()> Present_;
  bool ContextCurrent_ = false;
  bool GLLibrariesMissing_ = false;
  bool Closing_ = false;
  int CloseCount_ = 0;
  bool ScreenshotWritten_ = true;
  TTourPlayer Tour_;
  bool ShowKeys_ = false;     // the keys' overlay is drawn over every frame until a key
  bool SavePicture_ = false;  // the next presented frame is saved
};
