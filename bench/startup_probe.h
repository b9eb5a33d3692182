#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

typedef struct _XDisplay Display;
typedef struct _XImage XImage;

namespace launcher::bench {

// steady_clock is CLOCK_MONOTONIC on Linux: one time line for the probe and whoever starts the
// program it watches.
using Clock = std::chrono::steady_clock;

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// When the probe saw each step; nothing for a step it did not see in time.
struct StartupMoments {
  std::optional<Clock::time_point> mapped;       // the window manager put the window on screen
  std::optional<Clock::time_point> first_frame;  // the screen changed inside the window's area
  std::optional<Clock::time_point> page_shown;   // the page's own colour is in that area
  std::optional<ScreenArea> area;                // where the window was, once mapped
};

// Watches an X screen from outside the program being timed: the first top-level window a
// process maps, the first frame it paints there (pixels that differ from the screen as it was
// when the probe began) and the first pixel of a colour only the awaited page paints.
// Make it before starting the program, so that nothing the program does comes before it.
class StartupProbe {
 public:
  StartupProbe(const std::string& display_name, uint32_t page_rgb);
  ~StartupProbe();
  StartupProbe(const StartupProbe&) = delete;
  StartupProbe& operator=(const StartupProbe&) = delete;

  // Until the page shows in a window of process `pid`, or `limit` has passed.
  StartupMoments Watch(pid_t pid, std::chrono::milliseconds limit);

 private:
  void TakeEvents(pid_t pid, StartupMoments& moments);
  void Follow(unsigned long window);
  void NoteMapped(unsigned long window, pid_t pid, StartupMoments& moments);
  void LookAtWindow(StartupMoments& moments);
  bool OwnedBy(unsigned long window, pid_t pid);

  Display* display_ = nullptr;
  XImage* before_ = nullptr;
  uint32_t page_rgb_;
  unsigned long window_ = 0;
};

}  // namespace launcher::bench
