/*
 * Stands in for a real painter in tests. Each override stores its arguments in the list for its
 * kind and adds that kind to one shared sequence, so a test can check both what was drawn and what
 * was drawn over what.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/painter.h"

namespace launcher::platform::fake {

// Records every drawing call in order.
class RecordingPainter : public Painter {
 public:
  struct FillCall {
    Rect rect;
    Colour colour = 0;
  };
  struct BlitCall {
    // Points at the caller's own bitmap, not a copy, so it may be dereferenced only while that
    // bitmap lives.
    const Bitmap* bitmap = nullptr;
    Rect source;
    Rect target;
  };
  struct TextCall {
    std::string text;
    Rect rect;
    Colour colour = 0;
    FontKind font = FontKind::kMenu;
    TextAlign align = TextAlign::kLeft;
  };

  enum class Kind { kFill, kBlit, kText };

  void Fill(const Rect& rect, Colour colour) override {
    fills.push_back({rect, colour});
    order.push_back(Kind::kFill);
  }
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) override {
    blits.push_back({&bitmap, source, target});
    order.push_back(Kind::kBlit);
  }
  void DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                  TextAlign align) override {
    texts.push_back({std::string(text), rect, colour, font, align});
    order.push_back(Kind::kText);
  }

  // Where the `index`-th call of that kind came among all calls; order.size() when never.
  size_t Position(Kind kind, size_t index) const {
    for (size_t at = 0; at < order.size(); ++at) {
      // `index` drops only on a matching kind: with fill, blit, fill recorded, Position(kFill, 1)
      // returns 2.
      if (order[at] == kind && index-- == 0) return at;
    }
    return order.size();
  }

  std::vector<FillCall> fills;
  std::vector<BlitCall> blits;
  std::vector<TextCall> texts;
  std::vector<Kind> order;  // every call's kind, in order
};

}  // namespace launcher::platform::fake
