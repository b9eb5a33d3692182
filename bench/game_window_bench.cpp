// The game window's own drawing work on the real Linux backend: the GM chat button's blink tick
// against decoding the sprite sheet, and a full repaint of the maximized window's frame and
// title bar through the cairo painter. The window runs as the client runs it (GTK on Xvfb under
// openbox, its page from the demo platform); the benchmarks run inside its modal loop once the
// page has had time to load.
// usage: game_window_bench WIDTHxHEIGHT [benchmark flags]   (the screen, so the window's size)
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "demo_desk.h"
#include "game/game_dialog.h"
#include "game_window_session.h"
#include "linux/cairo_painter.h"
#include "linux/console_message_boxes.h"
#include "linux/gtk_support.h"
#include "linux/gtk_window_system.h"
#include "linux/linux_platform.h"
#include "linux/webkit_url_cache.h"
#include "package/launcher_config.h"
#include "support/temp_dir.h"

namespace {

namespace linux_backend = launcher::platform::linux_backend;
using launcher::CGameDialog;
using launcher::LauncherConfig;

// WebKit loads the game page in processes of its own; they should be idle when timing starts.
constexpr unsigned kSettleMs = 5000;

CGameDialog* g_dialog = nullptr;
LauncherConfig* g_config = nullptr;

// What every tick did before the sheet was kept: find, inflate and decode config/style.png.
void BM_DecodeSpriteSheet(benchmark::State& state) {
  for (auto _ : state) {
    launcher::Bitmap sheet;
    if (!g_config->LoadImage("config/style.png", sheet)) state.SkipWithError("no sprite sheet");
    benchmark::DoNotOptimize(sheet);
  }
}
BENCHMARK(BM_DecodeSpriteSheet);

// Cut the three faces from the kept sheet, swap the resting one, show the button.
void BM_GmBlinkTick(benchmark::State& state) {
  for (auto _ : state) g_dialog->GmBlinkTick();
}
BENCHMARK(BM_GmBlinkTick);

// Black client area, the maximized frame's title band, logo, title, player's name and the
// title-bar buttons, onto an image surface of the window's size.
void BM_RepaintMaximizedWindow(benchmark::State& state) {
  const launcher::platform::Rect client = launcher::bench::ClientArea(*g_dialog);
  const int width = client.Width();
  const int height = client.Height();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cairo = cairo_create(surface);
  linux_backend::CairoPainter painter(cairo);
  for (auto _ : state) {
    g_dialog->OnPaint(painter, client);
    cairo_surface_flush(surface);
  }
  state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_RepaintMaximizedWindow);

bool ParseScreen(const std::string& text, launcher::testing::XvfbOptions& screen) {
  return std::sscanf(text.c_str(), "%dx%d", &screen.width, &screen.height) == 2 &&
         screen.width > 0 && screen.height > 0;
}

// The client's environment on the desk's display, with a home of its own for WebKit's files.
void UseDesk(launcher::bench::DemoDesk& desk, const launcher::testing::TempDir& home) {
  setenv("DISPLAY", desk.display().name().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
}

int RunInGameWindow(launcher::bench::DemoDesk& desk) {
  linux_backend::LinuxPlatform platform;
  linux_backend::ConsoleMessageBoxes console;
  launcher::platform::Services services =
      launcher::platform::WithParts(platform.services(), console);
  LauncherConfig config(services);
  if (!launcher::bench::LoadPackedSettings(config, desk.client())) return 1;
  if (!linux_backend::InitGtkOnX11()) {
    std::fputs("game_window_bench: no X display\n", stderr);
    return 1;
  }
  linux_backend::GtkWindowSystem windows;
  linux_backend::WebKitUrlCache url_cache;
  g_config = &config;
  const bool ran = launcher::bench::RunInGameWindow(
      {config, services, windows, url_cache}, desk.game_page(), kSettleMs, [](CGameDialog& dialog) {
        g_dialog = &dialog;
        benchmark::RunSpecifiedBenchmarks();
      });
  return ran ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  launcher::testing::XvfbOptions screen;
  if (argc != 2 || !ParseScreen(argv[1], screen)) {
    std::fputs("usage: game_window_bench WIDTHxHEIGHT [benchmark flags]\n", stderr);
    return 2;
  }
  try {
    launcher::bench::DemoDesk desk({.screen = screen});
    const launcher::testing::TempDir home;
    UseDesk(desk, home);
    const int result = RunInGameWindow(desk);
    benchmark::Shutdown();
    return result;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game_window_bench: %s\n", error.what());
    return 1;
  }
}
