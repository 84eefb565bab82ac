#include "platform/X11BoxFocus.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <future>
#include <set>

namespace {

// Xlib reached by name, as SDL reaches it: nothing links it, and it is there only while SDL's
// X11 driver runs.
struct TXlib {
  decltype(&XOpenDisplay) OpenDisplay = nullptr;
  decltype(&XCloseDisplay) CloseDisplay = nullptr;
  decltype(&XInternAtom) InternAtom = nullptr;
  decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
  decltype(&XQueryTree) QueryTree = nullptr;
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XSetInputFocus) SetInputFocus = nullptr;
  decltype(&XSync) Sync = nullptr;
  decltype(&XFree) Free = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;

  bool Load() {
    void* Library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!Library) return false;
    const auto Get = [Library](auto& Slot, const char* Name) {
      Slot = reinterpret_cast<std::remove_reference_t<decltype(Slot)>>(dlsym(Library, Name));
      return Slot != nullptr;
    };
    const bool All = Get(OpenDisplay, "XOpenDisplay") && Get(CloseDisplay, "XCloseDisplay") &&
                     Get(InternAtom, "XInternAtom") && Get(GetWindowProperty, "XGetWindowProperty") &&
                     Get(QueryTree, "XQueryTree") &&
                     Get(GetWindowAttributes, "XGetWindowAttributes") && Get(SetInputFocus, "XSetInputFocus") &&
                     Get(Sync, "XSync") && Get(Free, "XFree") && Get(SetErrorHandler, "XSetErrorHandler");
    dlclose(Library);  // SDL's own handle keeps it loaded
    return All;
  }
};

// The top-level windows of the screen.
std::set<Window> TopLevelWindows(const TXlib& X, Display* Connection) {
  std::set<Window> Found;
  Window Root = 0, Parent = 0, *Children = nullptr;
  unsigned Count = 0;
  if (X.QueryTree(Connection, DefaultRootWindow(Connection), &Root, &Parent, &Children, &Count)) {
    Found.insert(Children, Children + Count);
    if (Children) X.Free(Children);
  }
  return Found;
}

// A window manager says it runs through this property of the root window.
bool WindowManagerRuns(const TXlib& X, Display* Connection) {
  const Atom Check = X.InternAtom(Connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (Check == None) return false;
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  const int Got = X.GetWindowProperty(Connection, DefaultRootWindow(Connection), Check, 0, 1, False, AnyPropertyType,
                                      &Type, &Format, &Items, &After, &Data);
  if (Data) X.Free(Data);
  return Got == Success && Items > 0;
}

// A window's name: its _NET_WM_NAME (UTF-8, which SDL's box sets), else its WM_NAME, of any
// text type.
std::string WindowName(const TXlib& X, Display* Connection, Window Candidate) {
  for (const char* Property : {"_NET_WM_NAME", "WM_NAME"}) {
    const Atom Name = X.InternAtom(Connection, Property, True);
    if (Name == None) continue;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    const int Got = X.GetWindowProperty(Connection, Candidate, Name, 0, 256, False, AnyPropertyType, &Type, &Format,
                                        &Items, &After, &Data);
    std::string Text = Got == Success && Data && Format == 8 ? std::string(reinterpret_cast<char*>(Data), Items) : "";
    if (Data) X.Free(Data);
    if (!Text.empty()) return Text;
  }
  return "";
}

// A window may go between the question and the answer; on this connection that is no fault.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

TX11BoxFocus::TX11BoxFocus(const std::string& Caption) {
  std::promise<void> Ready;
  std::future<void> Watching = Ready.get_future();
  Thread_ = std::thread([this, Caption, &Ready] { Watch(Caption, Ready); });
  // The windows already on screen are known before the box can be among them: a box listed
  // with them would never be told from them, nor given the keyboard.
  Watching.wait();
}

TX11BoxFocus::~TX11BoxFocus() {
  Done_ = true;
  Thread_.join();
}

void TX11BoxFocus::Watch(std::string Caption, std::promise<void>& Ready) {
  // Ready is the constructor's and goes with it: it is set once, and not touched after.
  TXlib X;
  Display* Connection = X.Load() ? X.OpenDisplay(nullptr) : nullptr;
  if (!Connection) {
    Ready.set_value();
    return;
  }
  if (WindowManagerRuns(X, Connection)) {
    Ready.set_value();
  } else {
    const std::set<Window> Before = TopLevelWindows(X, Connection);
    Ready.set_value();
    // Xlib's error handler is the process's; errors from this connection alone are let pass.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool Focused = false;
    while (!Done_ && !Focused && std::chrono::steady_clock::now() < Deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      for (Window Candidate : TopLevelWindows(X, Connection)) {
        if (Before.count(Candidate)) continue;
        const XErrorHandler Previous = X.SetErrorHandler(IgnoreErrors);
        XWindowAttributes Attributes;
        const bool Shown = X.GetWindowAttributes(Connection, Candidate, &Attributes) &&
                           Attributes.map_state == IsViewable;
        if (Shown && WindowName(X, Connection, Candidate) == Caption) {
          X.SetInputFocus(Connection, Candidate, RevertToPointerRoot, CurrentTime);
          Focused = true;
        }
        X.Sync(Connection, False);
        X.SetErrorHandler(Previous);
        if (Focused) break;
      }
    }
  }
  X.CloseDisplay(Connection);
}
