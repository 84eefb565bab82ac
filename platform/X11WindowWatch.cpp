#include "platform/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {

// One window is watched: the form's. (Its id stays known after the window is gone, so that
// the errors its own destruction causes, when SDL destroys it again, pass too.)
struct TWatch {
  Display* Connection = nullptr;
  ::Window Watched = 0;
  bool Gone = false;
  XErrorHandler Previous = nullptr;
  bool HandlerInstalled = false;
};
TWatch Watch;

// Errors that name the watched window (BadWindow, BadDrawable, and those of the extensions
// that draw on it) are expected once it may be gone: the request was made before the
// program heard of the destruction. So are BadWindow and BadDrawable about any other window
// (SDL asks after the window manager's frame, which goes with the window): a window another
// client destroys can always vanish between a request and its answer, and toolkits let those
// errors pass. Every other error goes to the handler before this one.
int PassErrorsOnTheWatchedWindow(Display* Connection, XErrorEvent* Error) {
  if (Connection == Watch.Connection && Watch.Watched != 0 && Error->resourceid == Watch.Watched) {
    Watch.Gone = true;
    return 0;
  }
  if (Error->error_code == BadWindow || Error->error_code == BadDrawable) return 0;
  return Watch.Previous ? Watch.Previous(Connection, Error) : 0;
}

// An Xlib function, reached by name as SDL reaches Xlib (at run time, so that nothing links
// it); SDL keeps the library loaded while its X11 driver runs.
template <typename TFunction>
TFunction XlibFunction(const char* Name) {
  void* Xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!Xlib) return nullptr;
  const auto Function = reinterpret_cast<TFunction>(dlsym(Xlib, Name));
  dlclose(Xlib);
  return Function;
}

// Xlib's error handler is one for the whole connection.
void InstallErrorHandler() {
  if (Watch.HandlerInstalled) return;
  if (const auto SetErrorHandler = XlibFunction<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler")) {
    Watch.Previous = SetErrorHandler(PassErrorsOnTheWatchedWindow);
    Watch.HandlerInstalled = true;
  }
}

}  // namespace

void WatchForWindowDestruction(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
  Watch.Connection = Info.info.x11.display;
  Watch.Watched = Info.info.x11.window;
  Watch.Gone = false;
  InstallErrorHandler();
  // The X server's DestroyNotify reaches the program only as a raw window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowDestroyed(const SDL_Event& Event) {
  if (Event.type != SDL_SYSWMEVENT || Event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& X = Event.syswm.msg->msg.x11.event;
  if (X.type == DestroyNotify && Watch.Watched != 0 && X.xdestroywindow.window == Watch.Watched)
    Watch.Gone = true;
  return Watch.Gone;
}

bool WindowDestroyed() { return Watch.Gone; }

void DestroyWatchedWindow(SDL_Window* Window) {
  const bool Gone = Watch.Gone && Watch.Connection;
  if (Gone) {
    // SDL hides a window it takes for mapped before destroying it, and waits for the
    // server's UnmapNotify; the server sent that when the window was destroyed, and SDL has
    // not always taken it as a hiding (the window manager's reparenting looks the same).
    XEvent Unmapped = {};
    Unmapped.xunmap.type = UnmapNotify;
    Unmapped.xunmap.display = Watch.Connection;
    Unmapped.xunmap.event = Unmapped.xunmap.window = Watch.Watched;
    if (const auto PutBack = XlibFunction<int (*)(Display*, XEvent*)>("XPutBackEvent"))
      PutBack(Watch.Connection, &Unmapped);
  }
  SDL_DestroyWindow(Window);
  if (Gone) {
    if (const auto Sync = XlibFunction<int (*)(Display*, Bool)>("XSync")) Sync(Watch.Connection, False);
  }
  Watch = TWatch{nullptr, 0, false, Watch.Previous, Watch.HandlerInstalled};
}
