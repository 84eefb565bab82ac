/*
 * Halves an oversized picture in its own buffer, then brings its sides and buffer size into line.
 */
#include "image/PictureFit.h"

#include "platform/PictureScaling.h"

void FitPictureToScene(const std::string& FileName, TDecodedImage& Image) {
  if (HalvingsToFit(Image.Width, Image.Height) == 0) return;
  int Width = Image.Width, Height = Image.Height;
  while (HalvingsToFit(Width, Height) > 0)
    HalvePicture(Image.Pixels.data(), Width, Height, size_t(Width) * size_t(Image.Channels), Image.Channels);
  // Image still holds the old sides here, so the note gets both sizes; they are overwritten only
  // afterwards.
  NotePictureScaled(FileName, Image.Width, Image.Height, Width, Height);
  Image.Width = static_cast<uint16_t>(Width);
  Image.Height = static_cast<uint16_t>(Height);
  Image.Pixels.resize(size_t(Width) * size_t(Height) * size_t(Image.Channels));
  Image.Pixels.shrink_to_fit();
}
