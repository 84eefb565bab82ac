// x264's speed presets, by the names x264 itself gives them, fastest first.
#pragma once

#include <string>

// For messages: "ultrafast, superfast, ..., veryslow".
std::string VideoPresets();
// True when Name is one of them (exactly, as x264 spells it).
bool IsVideoPreset(const std::string& Name);
