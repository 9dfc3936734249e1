// What the export run needs of the tray window: a place to post messages.
// The tray window of the start-up implements it; its window procedure handles
// what is posted in the message loop after the run.
#pragma once
#include <cstdint>

constexpr std::uint32_t kWmNull = 0;
constexpr std::uint32_t kWmDestroy = 2;
// The tray icon's callback message (the first user message plus 1).
constexpr std::uint32_t kTrayMessage = 1025;

class TrayWindow {
 public:
  virtual ~TrayWindow() = default;
  // Queues msg for the window; a window already destroyed ignores it.
  virtual void Post(std::uint32_t msg) = 0;
};
