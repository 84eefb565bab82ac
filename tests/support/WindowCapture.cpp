/*
 * Each capture opens its own display connection, fetches the window's pixels in one request and
 * unpacks them to red, green and blue bytes, top row first.
 */
#include "tests/support/WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// The 8-bit value of Pixel's channel under Mask.
uint8_t Channel(unsigned long Pixel, unsigned long Mask) {
  // Without a set bit the loop below would find no place to stop.
  if (Mask == 0) return 0;
  int Shift = 0;
  while (!((Mask >> Shift) & 1)) ++Shift;
  // Mask 0xF800 gives Shift 11 and Max 31, so a field of 16 becomes 16 * 255 / 31 = 131.
  const unsigned long Max = Mask >> Shift;
  return static_cast<uint8_t>(((Pixel & Mask) >> Shift) * 255 / Max);
}

}  // namespace

TRgbImage CaptureWindow(const std::string& DisplayName, const std::string& WindowId) {
  TRgbImage Image;
  Display* Dpy = XOpenDisplay(DisplayName.c_str());
  if (!Dpy) return Image;
  // Text without a number gives 0, which is turned away below.
  const Window Id = static_cast<Window>(std::strtoul(WindowId.c_str(), nullptr, 0));
  XWindowAttributes Attributes;
  // XGetImage on an unmapped window raises BadMatch, and Xlib's default error handler then ends
  // the process.
  if (Id != 0 && XGetWindowAttributes(Dpy, Id, &Attributes) && Attributes.map_state == IsViewable) {
    if (XImage* Shot = XGetImage(Dpy, Id, 0, 0, static_cast<unsigned>(Attributes.width),
                                 static_cast<unsigned>(Attributes.height), AllPlanes, ZPixmap)) {
      Image.Width = Attributes.width;
      Image.Height = Attributes.height;
      Image.Pixels.resize(static_cast<size_t>(Image.Width) * Image.Height * 3);
      uint8_t* Out = Image.Pixels.data();
      for (int Y = 0; Y < Image.Height; ++Y)
        for (int X = 0; X < Image.Width; ++X) {
          const unsigned long Pixel = XGetPixel(Shot, X, Y);
          *Out++ = Channel(Pixel, Shot->red_mask);
          *Out++ = Channel(Pixel, Shot->green_mask);
          *Out++ = Channel(Pixel, Shot->blue_mask);
        }
      XDestroyImage(Shot);
    }
  }
  XCloseDisplay(Dpy);
  return Image;
}
