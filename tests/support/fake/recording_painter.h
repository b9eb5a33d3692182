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

  void Fill(const Rect& rect, Colour colour) override { fills.push_back({rect, colour}); }
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& target) override {
    blits.push_back({&bitmap, source, target});
  }
  void DrawString(std::string_view text, const Rect& rect, Colour colour, FontKind font,
                  TextAlign align) override {
    texts.push_back({std::string(text), rect, colour, font, align});
  }

  std::vector<FillCall> fills;
  std::vector<BlitCall> blits;
  std::vector<TextCall> texts;
};

}  // namespace launcher::platform::fake
