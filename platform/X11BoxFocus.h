// Keyboard focus for a message box on an X display without a window manager. There nothing
// gives a new window the focus: keys go to whatever window is under the pointer, so a box
// that Return and Esc would answer never hears them unless the pointer happens to rest on
// it. While a box is up, a watch of its own (its own X connection, on a thread of its own)
// gives the box's window the focus once it is shown. Under a window manager, and on other
// drivers, it does nothing.
#pragma once

#include <atomic>
#include <future>
#include <string>
#include <thread>

class TX11BoxFocus {
 public:
  // Starts watching for a new top-level window named Caption: one that is not on screen yet
  // when the constructor returns.
  explicit TX11BoxFocus(const std::string& Caption);
  // Stops the watch (the box has been answered).
  ~TX11BoxFocus();
  TX11BoxFocus(const TX11BoxFocus&) = delete;
  TX11BoxFocus& operator=(const TX11BoxFocus&) = delete;

 private:
  void Watch(std::string Caption, std::promise<void>& Ready);
  std::atomic<bool> Done_{false};
  std::thread Thread_;
};
