#pragma once

namespace launcher::platform {

// Hit-test answers, with their Win32 numbers.
inline constexpr int kHtTransparent = -1;
inline constexpr int kHtNowhere = 0;
inline constexpr int kHtClient = 1;
inline constexpr int kHtCaption = 2;
inline constexpr int kHtLeft = 10;
inline constexpr int kHtRight = 11;
inline constexpr int kHtTop = 12;
inline constexpr int kHtTopLeft = 13;
inline constexpr int kHtTopRight = 14;
inline constexpr int kHtBottom = 15;
inline constexpr int kHtBottomLeft = 16;
inline constexpr int kHtBottomRight = 17;

// Show commands, with their Win32 numbers.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwMaximize = 3;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwRestore = 9;

// Virtual-key codes the core reasons about, with their Win32 numbers. A backend reports every
// other key by its Win32 code where it has one, else 0.
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkEscape = 27;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF12 = 123;

// Colours of the system's scheme that the skinned controls fall back to.
enum class SystemColour { kButtonFace, kButtonText, kButtonHighlight, kGrayText };

enum class Cursor { kArrow, kMove, kSizeWestEast, kSizeNorthSouth, kSizeNwse, kSizeNesw, kHand };

// The cursor Win32 shows over each edge (hit-test answer) of a sizeable window.
constexpr Cursor EdgeCursor(int hit_code) {
  switch (hit_code) {
    case kHtLeft:
    case kHtRight:
      return Cursor::kSizeWestEast;
    case kHtTop:
    case kHtBottom:
      return Cursor::kSizeNorthSouth;
    case kHtTopLeft:
    case kHtBottomRight:
      return Cursor::kSizeNwse;
    default:
      return Cursor::kSizeNesw;
  }
}

}  // namespace launcher::platform
