/*
 * Cuts the game window's frame out of the sprite sheet and works out where its pieces, buttons and
 * page go and what a point on it hits. CutGameFrame comes first: the sizes it records feed the
 * paint list, the hit test and the layout, so drawing and mouse areas share the same measurements.
 * Nothing is kept between calls; the caller passes window size and mode each time.
 */
#include "game/game_frame.h"

namespace launcher {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

constexpr int32_t kServerListType = 13;
constexpr Size kCheckBoxSize{14, 14};

// Cell numbers count from 1: with three cells, 3 gives index 2, while 0 and 4 give null. The
// pointer refers into `cells`, so it lasts only as long as that vector stays unchanged.
const GamePicEntry* CellNumbered(const std::vector<GamePicEntry>& cells, int32_t number) {
  if (number < 1 || static_cast<size_t>(number) > cells.size()) return nullptr;
  return &cells[static_cast<size_t>(number) - 1];
}

Rect At(int32_t left, int32_t top, int32_t width, int32_t height) {
  return Rect::FromSize({left, top}, {width, height});
}

}  // namespace

GameFrame CutGameFrame(const Bitmap& sheet, const std::vector<GamePicEntry>& cells,
                       const std::vector<int32_t>& edge_images) {
  GameFrame frame;
  // A skipped piece leaves its slot as it was, so later pieces keep their FramePiece index. A
  // short list leaves the remaining slots empty, and surplus entries are ignored.
  for (size_t i = 0; i < kFramePieceCount && i < edge_images.size(); ++i) {
    const GamePicEntry* cell = CellNumbered(cells, edge_images[i]);
    if (cell == nullptr || !FrameFits(*cell, 0, sheet.width, sheet.height)) continue;
    frame.pieces[i] = CropFrame(sheet, *cell, 0);
    frame.sizes[i] = {cell->width, cell->height};
  }
  return frame;
}

std::vector<FramePaintItem> FramePaintList(const FrameSizes& s, Size client, GameWindowMode mode) {
  const int32_t w = client.width;
  const int32_t h = client.height;
  switch (mode) {
    case GameWindowMode::kFullScreen:
      return {};
    case GameWindowMode::kMaximized:
      return {{kTitleBandPiece, At(0, 0, w, s[kTitleBandPiece].height)}};
    case GameWindowMode::kNormal:
      break;
  }
  // Corners keep their own size and the edges stretch between them. In a client 800 wide with top
  // corners 10 and 12 wide, the title band starts at 10 and is 778 wide.
  const Size tl = s[kTopLeftPiece], top = s[kTitleBandPiece], tr = s[kTopRightPiece];
  const Size left = s[kLeftEdgePiece], right = s[kRightEdgePiece];
  const Size bl = s[kBottomLeftPiece], bottom = s[kBottomEdgePiece], br = s[kBottomRightPiece];
  return {
      {kTopLeftPiece, At(0, 0, tl.width, tl.height)},
      {kTopRightPiece, At(w - tr.width, 0, tr.width, tr.height)},
      {kTitleBandPiece, At(tl.width, 0, w - tl.width - tr.width, top.height)},
      {kLeftEdgePiece, At(0, tl.height, left.width, h - tl.height - bl.height)},
      {kRightEdgePiece, At(w - right.width, tr.height, right.width, h - tr.height - br.height)},
      {kBottomLeftPiece, At(0, h - bl.height, bl.width, bl.height)},
      {kBottomRightPiece, At(w - br.width, h - br.height, br.width, br.height)},
      {kBottomEdgePiece, At(bl.width, h - bottom.height, w - bl.width - br.width, bottom.height)},
  };
}

int FrameHitTest(const FrameSizes& s, const Rect& window, Point p, GameWindowMode mode) {
  if (mode != GameWindowMode::kNormal) return platform::kHtClient;
  // Right and bottom are the window rectangle's own edges, as the system reports them.
  const int32_t l = window.left, t = window.top, r = window.right, b = window.bottom;
  // Corners are tested before edges because the left and right tests ignore the height of the
  // point and would claim the corners too. Comparisons include the boundary: with the window at
  // 100 and a left edge 4 wide, x = 104 still sizes and 105 does not.
  if (p.x <= l + s[kTopLeftPiece].width && p.y <= t + s[kTopLeftPiece].height) {
    return platform::kHtTopLeft;
  }
  if (p.x >= r - s[kTopRightPiece].width && p.y <= t + s[kTopRightPiece].height) {
    return platform::kHtTopRight;
  }
  if (p.x <= l + s[kBottomLeftPiece].width && p.y >= b - s[kBottomLeftPiece].height) {
    return platform::kHtBottomLeft;
  }
  if (p.x >= r - s[kBottomRightPiece].width && p.y >= b - s[kBottomRightPiece].height) {
    return platform::kHtBottomRight;
  }
  if (p.x <= l + s[kLeftEdgePiece].width) return platform::kHtLeft;
  if (p.x >= r - s[kRightEdgePiece].width) return platform::kHtRight;
  if (p.y >= b - s[kBottomEdgePiece].height) return platform::kHtBottom;
  if (p.y >= t && p.y <= t + s[kTitleBandPiece].height) return platform::kHtCaption;
  return platform::kHtClient;
}

platform::Cursor CursorForHitTest(int hit_code) {
  switch (hit_code) {
    case platform::kHtLeft:
    case platform::kHtRight:
      return platform::Cursor::kSizeWestEast;
    case platform::kHtTop:
    case platform::kHtBottom:
      return platform::Cursor::kSizeNorthSouth;
    case platform::kHtTopLeft:
    case platform::kHtBottomRight:
      return platform::Cursor::kSizeNwse;
    case platform::kHtTopRight:
    case platform::kHtBottomLeft:
      return platform::Cursor::kSizeNesw;
    default:
      return platform::Cursor::kArrow;
  }
}

// The left and top stay as proposed: with a minimum width of 800, a rectangle from 100 to 500
// becomes 100 to 900.
Rect LimitSizing(Rect proposed, Size minimum) {
  if (proposed.Width() < minimum.width) proposed.right = proposed.left + minimum.width;
  if (proposed.Height() < minimum.height) proposed.bottom = proposed.top + minimum.height;
  return proposed;
}

Rect TitleButtonRect(const GameButtonEntry& entry, int32_t window_width, bool maximized,
                     const FrameSizes& s) {
  int32_t x = 0;
  if (entry.type == kServerListType) {
    x = maximized ? entry.x : entry.x + s[kLeftEdgePiece].width;
  } else {
    // In a window 1000 wide with a right edge of 5, an x of -40 gives 960 maximized and 955
    // normal.
    x = maximized ? window_width + entry.x : window_width + entry.x - s[kRightEdgePiece].width;
  }
  return At(x, entry.y, entry.picWidth, entry.picHeight);
}

// The box is 14 wide and starts 20 left of the button, which leaves a gap of 6 pixels.
Rect CheckBoxRect(const Rect& button) {
  return Rect::FromSize({button.left - 20, button.top + 3}, kCheckBoxSize);
}

Rect GameBrowserRect(Size window, GameWindowMode mode, const FrameSizes& s) {
  if (mode == GameWindowMode::kFullScreen) return At(0, 0, window.width, window.height);
  const int32_t title = s[kTitleBandPiece].height;
  // Maximized gives up only the title height, matching FramePaintList, which draws no side or
  // bottom edges in that mode.
  if (mode == GameWindowMode::kMaximized) return At(0, title, window.width, window.height - title);
  const int32_t left = s[kLeftEdgePiece].width;
  return At(left, title, window.width - left - s[kRightEdgePiece].width,
            window.height - title - s[kBottomEdgePiece].height);
}

}  // namespace launcher
