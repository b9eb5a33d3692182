// The game window's frame, title-bar layout, hit test and states, as the demo skin configures
// them: a 27-pixel title band, 6 x 27 top corners, 4 x 5 bottom corners, 3-pixel side edges
// and a 5-pixel bottom edge.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_frame.h"
#include "game/game_placement.h"

namespace launcher {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The order matches the FramePiece values: top-left, title band, top-right, left, right,
// bottom-left, bottom edge, bottom-right. The 2-pixel extent of the band and the edges is only the
// length of the source image; painting stretches it to fit the window.
const FrameSizes kDemoFrame = {Size{6, 27}, Size{2, 27}, Size{6, 27}, Size{3, 2},
                               Size{3, 2},  Size{4, 5},  Size{2, 5},  Size{4, 5}};

TEST(GameFrameTest, CutsEachPieceFromTheCellItsEdgeImageNames) {
  Bitmap sheet{.width = 10, .height = 4, .has_alpha = true, .pixels = {}};
  // Each pixel carries its own row-major index, so a cut piece's colour shows where on the sheet
  // it came from.
  for (int i = 0; i < 40; ++i) sheet.pixels.push_back(0xff000000u | static_cast<uint32_t>(i));
  // Edge image numbers count from 1: number 2 is the second cell here. The third cell needs
  // columns 8 to 11 of a sheet 10 wide.
  const std::vector<GamePicEntry> cells = {
      {.x = 0, .y = 0, .width = 2, .height = 3},
      {.x = 4, .y = 1, .width = 3, .height = 2},
      {.x = 8, .y = 0, .width = 4, .height = 4},  // runs off the sheet
  };
  // Unknown cells (0, 4) and a cell off the sheet leave their piece empty.
  const GameFrame frame = CutGameFrame(sheet, cells, {1, 2, 3, 0, 4, 1, 2, 2});
  EXPECT_EQ(frame.sizes[kTopLeftPiece], (Size{2, 3}));
  EXPECT_EQ(frame.sizes[kTitleBandPiece], (Size{3, 2}));
  // Cell 2 starts at column 4 of row 1, and 1 * 10 + 4 = 14.
  EXPECT_EQ(frame.pieces[kTitleBandPiece].At(0, 0), 0xff000000u | 14u);
  for (FramePiece piece : {kTopRightPiece, kLeftEdgePiece, kRightEdgePiece}) {
    EXPECT_TRUE(frame.pieces[piece].empty()) << piece;
    EXPECT_EQ(frame.sizes[piece], (Size{})) << piece;
  }
  // The band is 2 high and the top-left corner 3, so the title height is taken from the band and
  // not from the tallest piece.
  EXPECT_EQ(frame.TitleHeight(), 2);
}

TEST(GameFrameTest, FewerEdgeImagesThanPiecesLeaveTheRestEmpty) {
  const Bitmap sheet{
      .width = 4, .height = 4, .has_alpha = false, .pixels = std::vector<uint32_t>(16)};
  // Only the first piece gets an image number; the other seven must come out empty rather than be
  // read past the end of the list.
  const GameFrame frame = CutGameFrame(sheet, {{.x = 0, .y = 0, .width = 1, .height = 1}}, {1});
  EXPECT_EQ(frame.sizes[kTopLeftPiece], (Size{1, 1}));
  EXPECT_TRUE(frame.pieces[kBottomRightPiece].empty());
}

TEST(GameFrameTest, NormalPaintListStretchesEdgesBetweenTheCorners) {
  // The comparison includes the order of painting. At 1000 x 640 the band runs from 6 to 1000 - 6
  // = 994, the side edges from 27 to 640 - 5 = 635, and the bottom edge from 4 to 1000 - 4 = 996.
  const std::vector<FramePaintItem> expected = {
      {kTopLeftPiece, {0, 0, 6, 27}},
      {kTopRightPiece, {994, 0, 1000, 27}},
      {kTitleBandPiece, {6, 0, 994, 27}},
      {kLeftEdgePiece, {0, 27, 3, 635}},
      {kRightEdgePiece, {997, 27, 1000, 635}},
      {kBottomLeftPiece, {0, 635, 4, 640}},
      {kBottomRightPiece, {996, 635, 1000, 640}},
      {kBottomEdgePiece, {4, 635, 996, 640}},
  };
  EXPECT_EQ(FramePaintList(kDemoFrame, {1000, 640}, GameWindowMode::kNormal), expected);
}

TEST(GameFrameTest, MaximizedDrawsOnlyTheTitleBandAndFullScreenNothing) {
  // Without corners the band starts at 0 and takes the full width, where the normal window would
  // inset it by 6 on both sides.
  const std::vector<FramePaintItem> band = {{kTitleBandPiece, {0, 0, 1280, 27}}};
  EXPECT_EQ(FramePaintList(kDemoFrame, {1280, 770}, GameWindowMode::kMaximized), band);
  EXPECT_TRUE(FramePaintList(kDemoFrame, {1280, 800}, GameWindowMode::kFullScreen).empty());
}

// The point is in the same coordinates as the window rectangle, not relative to the window's
// corner.
struct HitCase {
  Point point;
  int expected;
};

TEST(GameFrameTest, HitTestOfTheNormalWindow) {
  const Rect window{100, 50, 1100, 690};
  // The limits on the top and left are inclusive: (106, 77) is exactly 6 and 27 pixels in and
  // still hits the corner, and y = 77 is still caption while 78 is client. The top border between
  // the corners is caption too, so (600, 50) moves the window and does not size it.
  const std::vector<HitCase> cases = {
      {{100, 50}, platform::kHtTopLeft},       {{106, 77}, platform::kHtTopLeft},
      {{1099, 50}, platform::kHtTopRight},     {{101, 689}, platform::kHtBottomLeft},
      {{1099, 689}, platform::kHtBottomRight}, {{102, 300}, platform::kHtLeft},
      {{1098, 300}, platform::kHtRight},       {{600, 686}, platform::kHtBottom},
      {{600, 50}, platform::kHtCaption},       {{600, 77}, platform::kHtCaption},
      {{600, 78}, platform::kHtClient},        {{600, 300}, platform::kHtClient},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(FrameHitTest(kDemoFrame, window, c.point, GameWindowMode::kNormal), c.expected)
        << c.point.x << "," << c.point.y;
  }
}

TEST(GameFrameTest, MaximizedAndFullScreenAreClientEverywhere) {
  const Rect window{0, 0, 1280, 770};
  for (GameWindowMode mode : {GameWindowMode::kMaximized, GameWindowMode::kFullScreen}) {
    // The points cover a corner, the last pixel and the title band, each of which gives another
    // code in a normal window.
    for (Point p : {Point{0, 0}, Point{1279, 769}, Point{640, 10}}) {
      EXPECT_EQ(FrameHitTest(kDemoFrame, window, p, mode), platform::kHtClient);
    }
  }
}

TEST(GameFrameTest, CursorFollowsTheHitTestCode) {
  using platform::Cursor;
  // Opposite edges and diagonally opposite corners share a cursor; the caption and the client area
  // keep the arrow.
  const std::vector<std::pair<int, Cursor>> cases = {
      {platform::kHtLeft, Cursor::kSizeWestEast},  {platform::kHtRight, Cursor::kSizeWestEast},
      {platform::kHtTop, Cursor::kSizeNorthSouth}, {platform::kHtBottom, Cursor::kSizeNorthSouth},
      {platform::kHtTopLeft, Cursor::kSizeNwse},   {platform::kHtBottomRight, Cursor::kSizeNwse},
      {platform::kHtTopRight, Cursor::kSizeNesw},  {platform::kHtBottomLeft, Cursor::kSizeNesw},
      {platform::kHtCaption, Cursor::kArrow},      {platform::kHtClient, Cursor::kArrow},
  };
  for (const auto& [code, cursor] : cases) EXPECT_EQ(CursorForHitTest(code), cursor) << code;
}

TEST(GameFrameTest, SizingBelowTheMinimumMovesTheRightAndBottomEdges) {
  // The left edge dragged past the minimum: the right edge gives way instead.
  EXPECT_EQ(LimitSizing({300, 100, 900, 500}, {1000, 640}), (Rect{300, 100, 1300, 740}));
  EXPECT_EQ(LimitSizing({0, 0, 1200, 700}, {1000, 640}), (Rect{0, 0, 1200, 700}));
}

TEST(GameFrameTest, TitleButtonsCountFromTheRightExceptTheServerList) {
  GameButtonEntry close;
  // A negative x counts from the right end of the title bar.
  close.x = -28;
  close.type = 5;
  close.picWidth = 28;
  close.picHeight = 26;
  GameButtonEntry servers;
  servers.x = 404;
  servers.y = 3;
  servers.type = 13;
  servers.picWidth = 64;
  servers.picHeight = 22;
  EXPECT_EQ(TitleButtonRect(close, 1280, true, kDemoFrame), (Rect{1252, 0, 1280, 26}));
  // In the normal state the 3-pixel side edge comes off first: 1000 - 3 - 28 = 969. Maximized
  // there is no edge, and 1280 - 28 = 1252.
  EXPECT_EQ(TitleButtonRect(close, 1000, false, kDemoFrame), (Rect{969, 0, 997, 26}));
  EXPECT_EQ(TitleButtonRect(servers, 1280, true, kDemoFrame), (Rect{404, 3, 468, 25}));
  // This type counts from the left, so the left edge is added instead: 404 + 3 = 407.
  EXPECT_EQ(TitleButtonRect(servers, 1000, false, kDemoFrame), (Rect{407, 3, 471, 25}));
  // The box is 14 pixels square, ends 6 pixels left of the given rectangle and starts 3 below its
  // top.
  EXPECT_EQ(CheckBoxRect({500, 3, 544, 25}), (Rect{480, 6, 494, 20}));
}

TEST(GameFrameTest, BrowserFillsTheFrameBelowTheTitleBandAndTheWholeScreenInFullScreen) {
  EXPECT_EQ(GameBrowserRect({1280, 770}, GameWindowMode::kMaximized, kDemoFrame),
            (Rect{0, 27, 1280, 770}));
  EXPECT_EQ(GameBrowserRect({1000, 640}, GameWindowMode::kNormal, kDemoFrame),
            (Rect{3, 27, 997, 635}));
  EXPECT_EQ(GameBrowserRect({1280, 800}, GameWindowMode::kFullScreen, kDemoFrame),
            (Rect{0, 0, 1280, 800}));
}

// The 24 pixels missing at the top make a result that forgets the work area's origin show up as a
// wrong y.
const Rect kWorkArea{0, 24, 1280, 800};

TEST(GamePlacementTest, FirstRestoreCentresTheMinimumSizeInTheWorkArea) {
  GamePlacement placement({1000, 640});
  // The small rectangle passed here must not come back on the restore below: the first restore
  // ignores it and uses the minimum size.
  EXPECT_EQ(placement.MaximizeToWorkArea({0, 0, 10, 10}, kWorkArea), kWorkArea);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kMaximized);
  // Left is (1280 - 1000) / 2 = 140, and top is 24 + (776 - 640) / 2 = 92.
  EXPECT_EQ(placement.RestoreNormal(kWorkArea), (Rect{140, 92, 1140, 732}));
  EXPECT_EQ(placement.Mode(), GameWindowMode::kNormal);
  // A game larger than the work area starts at its corner.
  GamePlacement large({2000, 1000});
  EXPECT_EQ(large.RestoreNormal(kWorkArea), (Rect{0, 24, 2000, 1024}));
}

TEST(GamePlacementTest, RestoreRectangleFollowsThePlayersMovesAndSizes) {
  GamePlacement placement({1000, 640});
  // This first pair of calls brings the placement to the normal state; only a maximize from there
  // records the rectangle it is given.
  placement.MaximizeToWorkArea(kWorkArea, kWorkArea);
  placement.RestoreNormal(kWorkArea);
  const Rect moved{50, 60, 1150, 760};
  placement.MaximizeToWorkArea(moved, kWorkArea);
  // Maximizing again while maximized keeps the rectangle of the normal state.
  placement.MaximizeToWorkArea(kWorkArea, kWorkArea);
  EXPECT_EQ(placement.RestoreNormal(kWorkArea), moved);
}

TEST(GamePlacementTest, FullScreenReturnsToTheStateItCameFrom) {
  GamePlacement placement({1000, 640});
  placement.MaximizeToWorkArea(kWorkArea, kWorkArea);
  // The first argument is the window's present rectangle, the second the whole screen, which is
  // returned as the new one.
  EXPECT_EQ(placement.EnterFullScreen(kWorkArea, Rect{0, 0, 1280, 800}), (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(placement.Mode(), GameWindowMode::kFullScreen);
  // Full screen keeps the state underneath, so this still answers for the window that will come
  // back.
  EXPECT_TRUE(placement.IsMaximized());
  EXPECT_EQ(placement.LeaveFullScreen(kWorkArea), kWorkArea);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kMaximized);

  const Rect normal{10, 40, 1010, 680};
  placement.RestoreNormal(kWorkArea);
  // Entering from the normal state records the present rectangle, not the centred one that
  // RestoreNormal returned just before.
  placement.EnterFullScreen(normal, Rect{0, 0, 1280, 800});
  EXPECT_EQ(placement.LeaveFullScreen(kWorkArea), normal);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kNormal);
}

// A maximize or restore while in full screen keeps the screen and only chooses where leaving
// it goes; the restore rectangle stays the one full screen came from.
TEST(GamePlacementTest, MaximizeAndRestoreInFullScreenChooseTheStateToReturnTo) {
  const Rect screen{0, 0, 1280, 800};
  const Rect normal{10, 40, 1010, 680};
  GamePlacement placement({1000, 640});
  placement.MaximizeToWorkArea(kWorkArea, kWorkArea);
  placement.RestoreNormal(kWorkArea);
  placement.EnterFullScreen(normal, Rect{0, 0, 1280, 800});
  // The window already covers the screen, so the screen comes back unchanged and must not be
  // recorded as the restore rectangle; the last line of this block checks that.
  EXPECT_EQ(placement.MaximizeToWorkArea(screen, kWorkArea), screen);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kFullScreen);
  EXPECT_EQ(placement.LeaveFullScreen(kWorkArea), kWorkArea);
  EXPECT_EQ(placement.RestoreNormal(kWorkArea), normal);

  placement.MaximizeToWorkArea(normal, kWorkArea);
  // Entered from the maximized state, the work area passed here must not replace the rectangle
  // recorded by the maximize above.
  placement.EnterFullScreen(kWorkArea, Rect{0, 0, 1280, 800});
  EXPECT_EQ(placement.RestoreNormal(kWorkArea), screen);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kFullScreen);
  EXPECT_EQ(placement.LeaveFullScreen(kWorkArea), normal);
  EXPECT_EQ(placement.Mode(), GameWindowMode::kNormal);
}

}  // namespace
}  // namespace launcher
