/*
 * Turns SDL's zero for success into true, anything else into false.
 */
#include "platform/SwapInterval.h"

#include <SDL.h>

bool SetSwapInterval(int Interval) { return SDL_GL_SetSwapInterval(Interval) == 0; }
