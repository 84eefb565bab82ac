// The page's program: reads the address's parameters, opens a WebGL 2 context on the
// canvas, loads the scene's files once the browser has decoded the JPEG pictures, and draws
// a frame per 30 ms of the browser's animation frames (or back to back when unpaced), from
// frame 1 or from the frame the address starts at, worked out as a run from frame 1 would
// reach it (the desktop's tour clock, scene/TourPlayer.h). The
// keyboard and the mouse steer the camera through the desktop's handlers; the music is the
// page's own (web/index.html).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/web/PageParameters.h"
#include "render/webgl/WebGLFrame.h"
#include "scene/Camera.h"
#include "scene/CameraInput.h"
#include "scene/TourPlayer.h"

namespace {

constexpr double FrameIntervalMs = 30.0;
// Behind by more than this, the clock is reset rather than caught up frame after frame.
constexpr double MostBehindMs = 120.0;

TPageParameters Parameters;
TWebResources Resources;
TTourPlayer Tour;
bool Running = false;
double NextFrameDue = 0;

EM_JS(char*, PageQuery, (), {
  const Query = location.search || "";
  const Size = lengthBytesUTF8(Query) + 1;
  const Text = _malloc(Size);
  stringToUTF8(Query, Text, Size);
  return Text;
});

EM_JS(void, ShowPageMessage, (const char* Text, int IsError), {
  orreryShowMessage(UTF8ToString(Text), IsError != 0);
});

EM_JS(void, FixCanvasSize, (int Width, int Height), { orreryFixCanvasSize(Width, Height); });

// Follows the canvas's size on the page, in device pixels.
EM_JS(void, FollowPageSize, (int* Width, int* Height), {
  const Canvas = Module.canvas;
  const Ratio = window.devicePixelRatio || 1;
  const W = Math.max(1, Math.round(Canvas.clientWidth * Ratio));
  const H = Math.max(1, Math.round(Canvas.clientHeight * Ratio));
  if (Canvas.width != W) Canvas.width = W;
  if (Canvas.height != H) Canvas.height = H;
  HEAP32[Width >> 2] = W;
  HEAP32[Height >> 2] = H;
});

EM_JS(void, FrameDrawn, (int Frame, double Ms), { orreryFrameDrawn(Frame, Ms); });
EM_JS(void, Stopped, (int Frame), { orreryStopped(Frame); });
EM_JS(void, DecodePicturesThen, (), { orreryDecodePictures().then(() => Module._OrreryFilesReady()); });

void Stop() {
  Running = false;
  Stopped(SceneMotion.FrameCount);
}

TShiftState ShiftOf(bool Shift, bool Ctrl, bool Alt, unsigned short Buttons) {
  TShiftState State = 0;
  if (Shift) State |= ssShift;
  if (Ctrl) State |= ssCtrl;
  if (Alt) State |= ssAlt;
  if (Buttons & 1) State |= ssLeft;
  if (Buttons & 2) State |= ssRight;
  if (Buttons & 4) State |= ssMiddle;
  return State;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* E, void*) {
  const auto Key = static_cast<uint16_t>(E->keyCode ? E->keyCode : VkUnmapped);
  // Esc closes the desktop's window; here it stops the frames and says how to start again.
  const auto Close = [] {
    if (!Running) return;
    Stop();
    ShowPageMessage("Stopped (Esc). Reload the page to start the tour again.", 0);
  };
  FormKeyDown(Close, Key, ShiftOf(E->shiftKey, E->ctrlKey, E->altKey, 0));
  // The arrows would scroll the page besides.
  return Key == VkUp || Key == VkDown;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* E, void*) {
  const TMouseButton Button = E->button == 0 ? TMouseButton::mbLeft : E->button == 2 ? TMouseButton::mbRight
                              : E->button == 1 ? TMouseButton::mbMiddle : TMouseButton::mbOther;
  FormMouseDown(Button, ShiftOf(E->shiftKey, E->ctrlKey, E->altKey, E->buttons), int(E->targetX), int(E->targetY));
  return false;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* E, void*) {
  FormMouseMove(ShiftOf(E->shiftKey, E->ctrlKey, E->altKey, E->buttons), int(E->targetX), int(E->targetY));
  return false;
}

void DrawOneFrame() {
  int Width = Parameters.Width, Height = Parameters.Height;
  if (Width == 0) FollowPageSize(&Width, &Height);
  const double Start = emscripten_get_now();
  // The projection follows the drawing area, so the picture is never stretched.
  const TMatrix4 Projection = SceneProjection(Width, Height);
  const TTourTick Tick = Tour.Tick(SceneMotion, Resources.Bounds, Width, Height, Projection, Projection);
  for (const TFrameView& Unshown : Tick.Unshown) RenderWebFrame(Resources, Unshown);
  const TFrameView& Frame = Tick.Shown;
  RenderWebFrame(Resources, Frame);
  if (Parameters.Unpaced) {
    // Waits for the frame to be drawn, so that its time is the drawing's.
    uint8_t Pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  }
  FrameDrawn(Frame.Frame, emscripten_get_now() - Start);
  if (Parameters.Frames > 0 && Frame.Frame >= Parameters.Frames) Stop();
}

EM_BOOL OnAnimationFrame(double Now, void*) {
  if (!Running) return false;
  if (Parameters.Unpaced) {
    DrawOneFrame();
  } else if (Now >= NextFrameDue) {
    // Once per 30 ms on average: the browser's animation frames come every 16.7 ms or so.
    NextFrameDue = Now - NextFrameDue > MostBehindMs ? Now + FrameIntervalMs : NextFrameDue + FrameIntervalMs;
    DrawOneFrame();
  }
  return Running;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void OrreryFilesReady() {
  std::vector<std::string> Problems;
  try {
    if (chdir("/assets") != 0) throw std::runtime_error("the scene's files are missing from the page's data");
    BuildWebResources(Resources, "/shaders", Problems);
  } catch (const std::exception& Error) {
    ShowPageMessage((std::string("The scene could not start: ") + Error.what()).c_str(), 1);
    return;
  }
  for (const std::string& Problem : Problems) ShowPageMessage(Problem.c_str(), 0);
  Running = true;
  NextFrameDue = 0;
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
}

// For the page's tests: the frame count and the camera.
EMSCRIPTEN_KEEPALIVE int OrreryFrame() { return SceneMotion.FrameCount; }
EMSCRIPTEN_KEEPALIVE double OrreryCameraDistance() { return SceneMotion.CameraDistance; }
EMSCRIPTEN_KEEPALIVE double OrreryCameraAzimuth() { return SceneMotion.CameraAzimuth; }

}  // extern "C"

int main() {
  char* Query = PageQuery();
  Parameters = ParsePageParameters(Query);
  free(Query);
  if (!Parameters.Error.empty()) {
    ShowPageMessage(Parameters.Error.c_str(), 1);
    return 0;
  }
  if (Parameters.Width > 0) FixCanvasSize(Parameters.Width, Parameters.Height);
  // Before anything is drawn: the cube map the jump's lead frame reads is start-up's, as a
  // run from frame 1 finds it.
  if (Parameters.Start > 1) Tour.JumpTo(Parameters.Start);

  EmscriptenWebGLContextAttributes Attributes;
  emscripten_webgl_init_context_attributes(&Attributes);
  Attributes.majorVersion = 2;
  Attributes.minorVersion = 0;
  Attributes.alpha = false;
  Attributes.depth = true;
  Attributes.antialias = false;
  // A stopped run leaves its last frame on the canvas, for the eye and for reading back.
  Attributes.preserveDrawingBuffer = Parameters.Frames > 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Context = emscripten_webgl_create_context("#canvas", &Attributes);
  if (Context <= 0) {
    ShowPageMessage("This browser offers no WebGL 2, which the scene is drawn with (it may be switched off "
                    "in the browser's settings, or the graphics driver may be refused).", 1);
    return 0;
  }
  emscripten_webgl_make_context_current(Context);

  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKeyDown);
  emscripten_set_mousedown_callback("#canvas", nullptr, true, OnMouseDown);
  emscripten_set_mousemove_callback("#canvas", nullptr, true, OnMouseMove);
  DecodePicturesThen();
  return 0;
}
