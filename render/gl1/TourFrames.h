// The desktop backend's side of a tick of the tour (scene/TourPlayer.h): the frames drawn
// unshown before a jump's target, then the frame shown.
#pragma once

#include <string>
#include <vector>

#include "render/gl1/Frame.h"
#include "scene/TourPlayer.h"

// Draws Tick's unshown frames (after putting the cube map back to its start-up contents when
// they start at frame 1), then its shown frame with Overlay over it and Hooks.
void RenderTourTick(const TTourTick& Tick, const std::vector<std::string>& Overlay,
                    const TFrameHooks& Hooks);
