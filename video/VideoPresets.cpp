/*
 * Keeps the accepted preset names in one table, which both the list for messages and the exact,
 * case-sensitive check read.
 */
#include "video/VideoPresets.h"

namespace {

const char* const Presets[] = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                               "medium",    "slow",      "slower",   "veryslow", "placebo"};

}  // namespace

std::string VideoPresets() {
  std::string List;
  // The separator is left out while List is still empty, so none leads.
  for (const char* Name : Presets) List += (List.empty() ? "" : ", ") + std::string(Name);
  return List;
}

bool IsVideoPreset(const std::string& Name) {
  for (const char* Preset : Presets)
    if (Name == Preset) return true;
  return false;
}
