// The game window's server list panel and its type-18 check box on the real packed client,
// under Xvfb with openbox, against the demo platform: where they show, what they show, and
// that using them does nothing the player did not ask for.
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client_e2e_test.h"

namespace launcher::testing {
namespace {

// The demo skin in the maximized window: the title band is 27 pixels high, the server list
// button (64 x 22) sits at x = 404, y = 3, the type-18 button at x = -480 with its check box
// 20 pixels left of it, 14 x 14, 3 pixels lower.
constexpr int kServerButtonX = 404;
constexpr XRect kServerButton = {kServerButtonX, 3, 64, 22};
constexpr XRect kCheckBox = {974 - 480 - 20, 6, 14, 14};
// The panel: 329 x 72 pixels, its right edge 21 pixels right of the button's x, at y = 32.
constexpr int kPanelWidth = 329;
constexpr XRect kPanel = {kServerButtonX + 21 - kPanelWidth, 32, kPanelWidth, 72};
// Inside the panel.
constexpr XRect kCurrentCaption = {12, 13, 107, 13};
constexpr XRect kServerName = {120, 13, 123, 13};
constexpr XRect kLogout = {288, 13, 33, 13};
constexpr XRect kOtherCaption = {14, 41, 93, 13};
constexpr XRect kListField = {120, 37, 126, 20};
constexpr XRect kChangeButton = {255, 36, 69, 23};

constexpr uint32_t kPanelBlack = 0x000000;
constexpr uint32_t kFrameColour = 0x2A2521;
constexpr uint32_t kGold = 0xD4A55F;
constexpr uint32_t kPale = 0xFFE1AA;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPageColour = 0x0F1722;

Point Centre(const XRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

XRect Within(const XRect& outer, const XRect& inner) {
  return {outer.x + inner.x, outer.y + inner.y, inner.width, inner.height};
}

std::vector<uint32_t> PixelsOf(const Screenshot& shot, const XRect& rect) {
  std::vector<uint32_t> pixels;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) pixels.push_back(shot.At(x, y));
  }
  return pixels;
}

// Text drawn in `colour` shows some pixels of nearly that colour.
bool ShowsColour(const Screenshot& shot, const XRect& rect, uint32_t colour) {
  const std::vector<uint32_t> pixels = PixelsOf(shot, rect);
  return std::any_of(pixels.begin(), pixels.end(),
                     [&](uint32_t pixel) { return Near(pixel, colour, 40); });
}

class GameServerListTest : public ClientE2eTest {
 protected:
  // Into the game, with the server list button shown: it is hidden until the window has left
  // full screen once (F8 there and back).
  XWindowId EnterWithServerButton() {
    const XWindowId game = EnterGame();
    if (game == 0) return 0;
    const auto await_frame = [&](const std::function<bool(const XRect&)>& wanted,
                                 const char* step) {
      if (WaitFor([&] { return wanted(display_.Frame(game).value_or(XRect{})); }, kLimit)) {
        return true;
      }
      const XRect seen = display_.Frame(game).value_or(XRect{});
      ADD_FAILURE() << Err() << step << ": frame " << seen.x << "," << seen.y << " " << seen.width
                    << "x" << seen.height;
      return false;
    };
    const auto work_area = [](const XRect& frame) { return frame == kWorkArea; };
    // Where the window manager lets it lie is not this test's concern: its size is.
    const auto screen_sized = [](const XRect& frame) {
      return frame.width == kScreen.width && frame.height == kScreen.height;
    };
    if (!await_frame(work_area, "maximized") || !display_.Keys("F8") ||
        !await_frame(screen_sized, "full screen") || !display_.Keys("F8") ||
        !await_frame(work_area, "back")) {
      return 0;
    }
    return game;
  }

  Point OnGame(Point client) const { return {kWorkArea.x + client.x, kWorkArea.y + client.y}; }
  XRect OnGame(const XRect& client) const {
    return {kWorkArea.x + client.x, kWorkArea.y + client.y, client.width, client.height};
  }

  bool PressServerButton() { return ClickAt(OnGame(Centre(kServerButton))); }

  // The panel's black inside, below its texts and beside its list.
  Point PanelInside() const { return OnGame(Point{kPanel.x + 6, kPanel.y + kPanel.height - 6}); }
  bool PanelShown() const { return Near(AwaitPixel(PanelInside(), kPanelBlack), kPanelBlack); }
  bool PanelHidden() const { return Near(AwaitPixel(PanelInside(), kPageColour), kPageColour); }

  size_t GamePageRequests() const {
    const std::vector<std::string> requests = platform_.Requests();
    return static_cast<size_t>(std::count_if(
        requests.begin(), requests.end(),
        [](const std::string& target) { return target.rfind("/game/play", 0) == 0; }));
  }
};

TEST_F(GameServerListTest, TheButtonShowsThePanelBelowItThenHidesAndShowsItThere) {
  ASSERT_NE(EnterWithServerButton(), 0u) << Err();
  ASSERT_TRUE(PanelHidden());
  ASSERT_TRUE(PressServerButton());
  ASSERT_TRUE(PanelShown()) << Err();

  const XRect panel = OnGame(kPanel);
  const Screenshot first = display_.Capture();
  EXPECT_TRUE(Near(first.At(panel.x, panel.y), kFrameColour));
  EXPECT_TRUE(Near(first.At(panel.x + panel.width - 1, panel.y + panel.height - 1), kFrameColour));
  // Just outside, the game page.
  EXPECT_TRUE(Near(first.At(panel.x - 2, panel.y + 40), kPageColour));
  EXPECT_TRUE(Near(first.At(panel.x + panel.width + 1, panel.y + 40), kPageColour));
  EXPECT_TRUE(Near(first.At(panel.x + 40, panel.y + panel.height + 1), kPageColour));
  // The texts in their colours, the list's white field, the change button's face.
  EXPECT_TRUE(ShowsColour(first, Within(panel, kCurrentCaption), kGold));
  EXPECT_TRUE(ShowsColour(first, Within(panel, kOtherCaption), kGold));
  EXPECT_TRUE(ShowsColour(first, Within(panel, kServerName), kWhite));
  EXPECT_TRUE(ShowsColour(first, Within(panel, kLogout), kPale));
  EXPECT_TRUE(Near(first.At(panel.x + kListField.x + 8, panel.y + kListField.y + 3), kWhite));
  EXPECT_TRUE(ShowsColour(first, Within(panel, kChangeButton), kPale));

  ASSERT_TRUE(PressServerButton());
  EXPECT_TRUE(PanelHidden());
  ASSERT_TRUE(PressServerButton());
  ASSERT_TRUE(PanelShown());
  // The same panel, the same place, the same contents.
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(display_.Capture(), panel) == PixelsOf(first, panel); },
                      kLimit));
}

TEST_F(GameServerListTest, TheEmptyListsChangeButtonAndKeysInThePanelChangeNothing) {
  ASSERT_NE(EnterWithServerButton(), 0u) << Err();
  ASSERT_TRUE(PressServerButton());
  ASSERT_TRUE(PanelShown()) << Err();
  const XRect panel = OnGame(kPanel);
  // The pointer rests in the panel while the screen is compared: no button shows its hover.
  const auto rest_pointer = [&] {
    display_.MovePointer(PanelInside().x, PanelInside().y);
    std::this_thread::sleep_for(kGrace);
  };
  rest_pointer();
  const Screenshot before = display_.Capture();
  const size_t loads = GamePageRequests();

  ASSERT_TRUE(ClickAt(
      OnGame(Point{kPanel.x + Centre(kChangeButton).x, kPanel.y + Centre(kChangeButton).y})));
  // Into the list's field, then Enter and Escape there.
  ASSERT_TRUE(ClickAt(OnGame(Point{kPanel.x + kListField.x + 20, kPanel.y + kListField.y + 8})));
  ASSERT_TRUE(display_.Keys("Return"));
  ASSERT_TRUE(display_.Keys("Escape"));
  rest_pointer();

  EXPECT_EQ(GamePageRequests(), loads);
  EXPECT_TRUE(PanelShown());
  const Screenshot after = display_.Capture();
  EXPECT_EQ(PixelsOf(after, Within(panel, kServerName)),
            PixelsOf(before, Within(panel, kServerName)));
  // The title bar, title text and all, above the panel.
  const XRect title_band = OnGame(XRect{0, 0, kWorkArea.width, 27});
  EXPECT_EQ(PixelsOf(after, title_band), PixelsOf(before, title_band));
}

TEST_F(GameServerListTest, TheCheckBoxSitsLeftOfItsButtonAndTogglesWithoutOtherEffect) {
  const XWindowId game = EnterGame();
  ASSERT_NE(game, 0u) << Err();
  ASSERT_TRUE(WaitFor([&] { return display_.Frame(game) == kWorkArea; }, kLimit));
  const XRect box = OnGame(kCheckBox);
  // Drawn by the toolkit over the title band: lighter than the band's dark red around it.
  const auto light = [&](const Screenshot& shot) {
    const std::vector<uint32_t> pixels = PixelsOf(shot, box);
    return std::any_of(pixels.begin(), pixels.end(),
                       [](uint32_t pixel) { return Near(pixel, 0xFFFFFF, 60); });
  };
  ASSERT_TRUE(WaitFor([&] { return light(display_.Capture()); }, kLimit));
  // Compared with the pointer over it, as it will be after the clicks.
  display_.MovePointer(Centre(box).x, Centre(box).y);
  std::this_thread::sleep_for(kGrace);
  const Screenshot unchecked = display_.Capture();
  const size_t loads = GamePageRequests();
  const size_t reports = platform_.Reports().size();

  ASSERT_TRUE(ClickAt(Centre(box)));
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(display_.Capture(), box) != PixelsOf(unchecked, box); },
                      kLimit));
  ASSERT_TRUE(ClickAt(Centre(box)));
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(display_.Capture(), box) == PixelsOf(unchecked, box); },
                      kLimit));
  std::this_thread::sleep_for(kGrace);
  EXPECT_EQ(display_.Frame(game), kWorkArea);
  EXPECT_EQ(GamePageRequests(), loads);
  EXPECT_EQ(platform_.Reports().size(), reports);
  EXPECT_TRUE(Near(display_.Capture().At(PanelInside().x, PanelInside().y), kPageColour));
}

}  // namespace
}  // namespace launcher::testing
