// Pixels stored blue, green, red (the order of BMP and TGA files) turned into red, green,
// blue, and back: the one exchange of the outer channel bytes that the picture readers, the
// texture front end's `SwapRedBlue` and the asset writers all make. Header only, so that the
// writers use it without linking the platform library.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies Count pixels from Source, their starts SourceStep bytes apart, to Target, TargetStep
// bytes apart, with each pixel's first and third bytes exchanged; a fourth byte is copied as
// it stands when both steps are 4. Source and Target may be the same pixels.
template <size_t SourceStep, size_t TargetStep = SourceStep>
inline void CopySwappingRedBlue(const uint8_t* Source, uint8_t* Target, size_t Count) {
  static_assert(SourceStep >= 3 && TargetStep >= 3, "a pixel holds at least three channels");
  for (size_t I = 0; I < Count; ++I, Source += SourceStep, Target += TargetStep) {
    const uint8_t First = Source[0];
    Target[0] = Source[2];
    Target[1] = Source[1];
    Target[2] = First;
    if (SourceStep == 4 && TargetStep == 4) Target[3] = Source[3];
  }
}
