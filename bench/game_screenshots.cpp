// Screenshots of the packed demo client's game window on the demo game page (the client opens it
// at once, from firstUrl): maximized as it starts, normal after its restore button, and maximized
// again with the GM chat window opened by the GM button, which the chat page's getGsName shows.
// usage: game_screenshots FOLDER   (writes game-maximized.png, game-normal.png, game-gm-chat.png)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "demo_desk.h"
#include "desk_pictures.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using launcher::bench::DemoDesk;
using launcher::testing::XRect;
using launcher::testing::XWindowId;

constexpr std::chrono::milliseconds kLimit{60000};
// Pages and buttons are drawn once they are reported; their text may take a frame more.
constexpr std::chrono::milliseconds kSettle{1500};
constexpr int kMargin = 16;

// Where the demo skin's buttons sit ([gamebuttonN]): maximize and restore share a 28 x 26 place
// 56 pixels left of the right edge (the 3-pixel right frame edge excluded while normal); the GM
// chat button, 22 pixels high at y = 3, is as wide as its caption and ends 320 pixels left of it.
constexpr int kStateButtonX = -56;
constexpr int kRightEdge = 3;
constexpr int kGmButtonEnd = -320;
constexpr int kMinGameWidth = 1000;

class GameWindowPictures {
 public:
  explicit GameWindowPictures(const fs::path& folder)
      : folder_(folder),
        desk_({.straight_into_game = true}),
        desktop_(desk_.display().name(), launcher::bench::kDesktopRgb) {}

  bool Take() {
    client_ = desk_.Start({desk_.client()}, log_ / "client.err");
    game_ = desk_.display().FindByRole("game", kLimit);
    if (game_ == 0) return Fail("the game window did not open");
    if (!AwaitReport("load", "/game/play") || !AwaitReport("getGsName", "/gm/chat")) {
      return Fail("the game page or the GM chat page did not load");
    }
    if (!Shoot("game-maximized.png", 0)) return false;
    if (!ClickInWindow(StateButton(0)) || !AwaitWidth(kMinGameWidth)) {
      return Fail("the restore button did not restore the window");
    }
    if (!Shoot("game-normal.png", kMargin)) return false;
    if (!ClickInWindow(StateButton(kRightEdge)) || !AwaitWidth(ScreenWidth())) {
      return Fail("the maximize button did not maximize the window");
    }
    if (!ClickInWindow({Frame().width + kGmButtonEnd - 8, 14}) ||
        desk_.display().FindByRole("gm-chat", kLimit) == 0) {
      return Fail("the GM button did not open the chat window");
    }
    if (!Shoot("game-gm-chat.png", 0)) return false;
    launcher::bench::Stop(client_);
    return true;
  }

 private:
  struct Point {
    int x;
    int y;
  };

  XRect Frame() const { return desk_.display().Frame(game_).value_or(XRect{}); }
  int ScreenWidth() const { return desk_.display().Capture().width; }
  Point StateButton(int right_edge) const {
    return {Frame().width - right_edge + kStateButtonX + 14, 13};
  }

  bool ClickInWindow(Point in_window) {
    const XRect frame = Frame();
    return desk_.display().MovePointer(frame.x + in_window.x, frame.y + in_window.y) &&
           desk_.display().Click(1);
  }

  bool AwaitWidth(int width) const {
    return launcher::testing::WaitFor([&] { return Frame().width == width; }, kLimit);
  }

  bool AwaitReport(const std::string& event, const std::string& page) const {
    return launcher::testing::WaitFor(
        [&] {
          for (const Json::Value& report : desk_.platform().Reports()) {
            if (report["event"] == event && report["page"] == page) return true;
          }
          return false;
        },
        kLimit);
  }

  // The game window with `margin` pixels of the desktop around it, once it has settled.
  bool Shoot(const std::string& name, int margin) {
    std::this_thread::sleep_for(kSettle);
    const XRect frame = Frame();
    if (frame.width == 0) return Fail("the game window is gone");
    const fs::path out = folder_ / name;
    launcher::testing::WriteFileBytes(
        out, launcher::bench::CropToPng(desk_.display().Capture(),
                                        {frame.x, frame.y, frame.width, frame.height}, margin));
    std::printf("%s\n", out.c_str());
    return true;
  }

  bool Fail(const std::string& what) const {
    std::fprintf(stderr, "game_screenshots: %s\n%s", what.c_str(),
                 launcher::testing::ReadFileText(log_ / "client.err").c_str());
    return false;
  }

  fs::path folder_;
  DemoDesk desk_;
  launcher::bench::DesktopColour desktop_;
  launcher::testing::TempDir log_;
  std::unique_ptr<launcher::testing::ChildProcess> client_;
  XWindowId game_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: game_screenshots FOLDER\n", stderr);
    return 2;
  }
  try {
    GameWindowPictures pictures(argv[1]);
    return pictures.Take() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game_screenshots: %s\n", error.what());
    return 1;
  }
}
