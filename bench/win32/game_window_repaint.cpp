// The game window's full repaint on the real Win32 backend under Wine, the figure to set beside
// game_window_bench's on Linux: the same window in its own modal loop, the same paint list
// (black client area, the maximized frame's pieces, logo, title, player's name, title-bar
// buttons), through the GDI painter onto a DIB section of the window's size. Wine has no HTML
// engine, so the page never loads; the frame drawn around it is the same.
// usage: win32_game_window_bench PACKED_CLIENT [REPETITIONS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dib_canvas.h"
#include "game_window_session.h"
#include "win32/gdi_painter.h"
#include "win32/win32_platform.h"
#include "win32/win32_window_system.h"
#include "win32_test_support.h"

namespace {

namespace win32_backend = launcher::platform::win32_backend;
using launcher::CGameDialog;

// Long enough for the window to be maximized and its controls made.
constexpr unsigned kSettleMs = 2000;
constexpr int kRepaintsPerRepetition = 100;

struct RepaintTime {
  double wall_ms = 0;
  double cpu_ms = 0;
};

// The CPU time this thread has had, user and kernel.
double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10'000.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Per repaint in each repetition, after a first repaint that makes what is kept.
std::vector<RepaintTime> TimeRepaints(CGameDialog& dialog, int repetitions) {
  const launcher::platform::Rect client = launcher::bench::ClientArea(dialog);
  launcher::testing::DibCanvas canvas({client.Width(), client.Height()});
  win32_backend::GdiPainter painter(canvas.dc());
  dialog.OnPaint(painter, client);
  std::vector<RepaintTime> times;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const double cpu_start = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (int repaint = 0; repaint < kRepaintsPerRepetition; ++repaint) {
      dialog.OnPaint(painter, client);
    }
    GdiFlush();
    const std::chrono::duration<double, std::milli> taken =
        std::chrono::steady_clock::now() - start;
    times.push_back({taken.count() / kRepaintsPerRepetition,
                     (ThreadCpuMs() - cpu_start) / kRepaintsPerRepetition});
  }
  std::printf("RepaintMaximizedWindow %d x %d\n", client.Width(), client.Height());
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc == 3 ? std::atoi(argv[2]) : 9;
  if (argc < 2 || argc > 3 || repetitions <= 0) {
    std::fputs("usage: win32_game_window_bench PACKED_CLIENT [REPETITIONS]\n", stderr);
    return 2;
  }
  win32_backend::Win32Platform platform;
  launcher::platform::Services services = platform.services();
  launcher::LauncherConfig config(services);
  if (!launcher::bench::LoadPackedSettings(config, launcher::testing::FromHostPath(argv[1]))) {
    return 1;
  }
  win32_backend::Win32WindowSystem windows;
  std::vector<RepaintTime> times;
  if (!launcher::bench::RunInGameWindow(
          {config, services, windows, platform.url_cache()}, "about:blank", kSettleMs,
          [&](CGameDialog& dialog) { times = TimeRepaints(dialog, repetitions); })) {
    return 1;
  }
  std::vector<double> wall;
  std::vector<double> cpu;
  for (const RepaintTime& time : times) {
    wall.push_back(time.wall_ms);
    cpu.push_back(time.cpu_ms);
  }
  std::printf("  per repaint, median of %d repetitions of %d: wall %.3f ms, CPU %.3f ms\n",
              repetitions, kRepaintsPerRepetition, Median(wall), Median(cpu));
  return 0;
}
