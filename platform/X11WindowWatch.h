// A window destroyed under the program. On X11 another client (the window manager, `xdotool
// windowclose`, `xkill -id`) can destroy the program's window outright instead of asking it
// to close. The next frame's drawing then names a window that no longer exists, and Xlib's
// default answer to that error ends the process with status 1. A watched window's
// destruction counts as a close request instead, and the errors that name it are let pass.
#pragma once

union SDL_Event;
struct SDL_Window;

// Watches Window for its destruction by another client. Nothing on drivers other than X11.
void WatchForWindowDestruction(SDL_Window* Window);
// True when Event (an SDL_SYSWMEVENT) is the X server's notice that the watched window was
// destroyed, or when an X error has already named the watched window as gone.
bool WindowDestroyed(const SDL_Event& Event);
bool WindowDestroyed();
// SDL_DestroyWindow for the watched window (any other window goes straight to SDL). When
// another client destroyed it first, SDL's requests on it fail and it would wait for ever for
// the window to be unmapped; the wait is answered, and the errors are collected while this
// watch still lets them pass (SDL gives Xlib back its default handler, which ends the
// process, before it closes the connection).
void DestroyWatchedWindow(SDL_Window* Window);
