#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "package/launcher_config.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/window_codes.h"

namespace launcher {

// The pieces of the game window's frame, in the order of edgeImage1 .. edgeImage8.
enum FramePiece : size_t {
  kTopLeftPiece,
  kTitleBandPiece,
  kTopRightPiece,
  kLeftEdgePiece,
  kRightEdgePiece,
  kBottomLeftPiece,
  kBottomEdgePiece,
  kBottomRightPiece,
  kFramePieceCount,
};

using FrameSizes = std::array<platform::Size, kFramePieceCount>;

enum class GameWindowMode { kNormal, kMaximized, kFullScreen };

// The frame cut out of the sprite sheet. A piece whose edge image names no sprite cell, or
// whose cell does not lie on the sheet, is empty and 0 x 0: the frame is drawn without it.
struct GameFrame {
  std::array<Bitmap, kFramePieceCount> pieces;
  FrameSizes sizes;

  int32_t TitleHeight() const { return sizes[kTitleBandPiece].height; }
};

GameFrame CutGameFrame(const Bitmap& sheet, const std::vector<GamePicEntry>& cells,
                       const std::vector<int32_t>& edge_images);

struct FramePaintItem {
  FramePiece piece;
  platform::Rect target;  // client coordinates; the whole piece is stretched onto it
  friend bool operator==(const FramePaintItem&, const FramePaintItem&) = default;
};

// The pieces to draw over the black client area, in drawing order.
std::vector<FramePaintItem> FramePaintList(const FrameSizes& sizes, platform::Size client,
                                           GameWindowMode mode);

// The hit-test answer for a point in screen coordinates: the frame's edges and corners size
// the normal window, its title band drags it; there is no top sizing edge.
int FrameHitTest(const FrameSizes& sizes, const platform::Rect& window, platform::Point screen,
                 GameWindowMode mode);

platform::Cursor CursorForHitTest(int hit_code);

// A sizing rectangle below the minimum grows at its right or bottom edge, whichever edge is
// being dragged.
platform::Rect LimitSizing(platform::Rect proposed, platform::Size minimum);

// Where a title-bar button sits, in client coordinates: a negative x counts from the right
// (the right frame edge excluded while normal); the server list's x counts from the left.
platform::Rect TitleButtonRect(const GameButtonEntry& entry, int32_t window_width, bool maximized,
                               const FrameSizes& sizes);
// The type-18 button's check box, left of the button.
platform::Rect CheckBoxRect(const platform::Rect& button);

// The game page's browser, in client coordinates: the whole window in full screen.
platform::Rect GameBrowserRect(platform::Size window, GameWindowMode mode, const FrameSizes& sizes);

}  // namespace launcher
