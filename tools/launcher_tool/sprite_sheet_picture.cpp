/*
 * Renders an annotated picture of a skin's sprite sheet with a text legend under it. SheetLegend
 * first collects: AddEdges and AddButtons check each configured cell number and file it either
 * under uses_, keyed by cell, or as a line in problems_. Draw then turns uses_ into outlines and
 * legend lines, appends the problems, sizes the picture to fit them and paints it. Draw indexes
 * the cells without checking again, so a number may enter uses_ only after CellOn has accepted it.
 */
#include "sprite_sheet_picture.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "linux/cairo_painter.h"

namespace launcher::tool {
namespace {

using platform::Colour;
using platform::MakeColour;
using platform::Rect;
using platform::linux_backend::CairoPainter;
using platform::linux_backend::CairoSurface;

constexpr int32_t kMargin = 16;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kMinimumWidth = 720;
constexpr int32_t kChecker = 8;
// Also the step by which DrawMark moves a tag down, so stacked tags touch without overlapping.
constexpr int32_t kTagHeight = 14;
// Large enough to read a 2-pixel edge cell, small enough for a page of documentation.
constexpr int32_t kMaxScale = 4;
constexpr int32_t kTargetWidth = 1200;

constexpr Colour kEdgeColour = MakeColour(232, 89, 12);
// Indexed, like kFaceNames, by a button cell's frame number from 0 to 2, so the two arrays must
// keep the same order.
constexpr std::array<Colour, 3> kFaceColours = {MakeColour(43, 138, 62), MakeColour(24, 100, 171),
                                                MakeColour(166, 30, 77)};
constexpr std::array<const char*, 3> kFaceNames = {"normal", "pressed", "over"};
// In the order of edgeImage1 to edgeImage8, since AddEdges finds a piece's role by its position.
constexpr std::array<const char*, 8> kPieceRoles = {
    "top-left corner", "title band",         "top-right corner", "left edge",
    "right edge",      "bottom-left corner", "bottom edge",      "bottom-right corner"};

// What a title-bar button of each type does, in the words the publisher's reference uses.
std::string ButtonRole(int32_t type) {
  switch (type) {
    case 1:
      return "link";
    case 5:
      return "close";
    case 6:
      return "maximize";
    case 7:
      return "minimize";
    case 8:
      return "hide to the tray";
    case 10:
      return "restore";
    case 11:
      return "full screen";
    case 12:
      return "page link";
    case 13:
      return "server list";
    case 14:
      return "GM chat";
    case 15:
      return "reload";
    case 16:
      return "clear the cache";
    case 18:
      return "check box";
    default:
      return "no action";
  }
}

// One outlined rectangle of the sheet with its tag.
struct Mark {
  Rect cell;  // in sheet pixels
  Colour colour;
  std::string tag;
};

// What the game window cuts from one cell: its first frame for a frame piece, three faces for
// a button.
struct CellUse {
  int32_t frames = 1;
  std::vector<std::string> roles;
};

std::string SizeAndPlace(const GamePicEntry& cell) {
  return std::to_string(cell.width) + " x " + std::to_string(cell.height) + " at (" +
         std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Rectangles that only touch do not overlap: a band from 30 to 44 and one from 44 to 58 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect FrameRect(const GamePicEntry& cell, int32_t frame) {
  return Rect::FromSize({cell.x, static_cast<int32_t>(FrameTop(cell, frame))},
                        {cell.width, cell.height});
}

class SheetLegend {
 public:
  // The sheet and the cells are held by reference and must outlive the legend.
  SheetLegend(const Bitmap& sheet, const std::vector<GamePicEntry>& cells)
      : sheet_(sheet), cells_(cells) {}

  void AddEdges(const std::vector<int32_t>& edge_images) {
    // Entries beyond the eighth have no role and are ignored; a shorter list simply names fewer
    // pieces.
    for (size_t i = 0; i < edge_images.size() && i < kPieceRoles.size(); ++i) {
      const std::string key = "edgeImage" + std::to_string(i + 1);
      if (!CellOn(edge_images[i], 1)) {
        problems_.push_back(key + " = " + std::to_string(edge_images[i]) +
                            " names no cell on the sheet: the " + kPieceRoles[i] + " is not drawn");
        continue;
      }
      Use(edge_images[i], 1, key + " (" + kPieceRoles[i] + ")");
    }
  }

  void AddButtons(const std::vector<GameButtonEntry>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const GameButtonEntry& button = buttons[i];
      const std::string role = "[gamebutton" + std::to_string(i + 1) + "] type " +
                               std::to_string(button.type) + " (" + ButtonRole(button.type) + ")";
      // All three faces must fit on the sheet; a cell with room for only one or two is reported
      // instead of drawn.
      if (!CellOn(button.image, 3)) {
        problems_.push_back(role + ": image = " + std::to_string(button.image) +
                            " names no cell with three faces on the sheet");
        continue;
      }
      Use(button.image, 3, role);
    }
  }

  CairoSurface Draw() const {
    std::vector<Mark> marks;
    std::vector<std::string> lines;
    // The map yields the cells by rising number, whatever order they were added in.
    for (const auto& [number, use] : uses_) {
      const GamePicEntry& cell = cells_[static_cast<size_t>(number) - 1];
      const std::string name = std::to_string(number);
      std::string line = "[gamePic" + name + "] " + SizeAndPlace(cell);
      // A cell used both as a frame piece and by a button has three frames here, so it is marked
      // face by face while its legend line lists both roles.
      if (use.frames == 1) {
        marks.push_back({FrameRect(cell, 0), kEdgeColour, name});
      } else {
        line += ", faces at y";
        for (int32_t face = 0; face < 3; ++face) {
          const Rect rect = FrameRect(cell, face);
          marks.push_back({rect, kFaceColours[face], name + " " + kFaceNames[face]});
          // Faces that start at 0, 20 and 40 read "faces at y 0, 20, 40:" once the colon is added.
          line += " " + std::to_string(rect.top) + (face < 2 ? "," : "");
        }
      }
      line += ":";
      for (size_t i = 0; i < use.roles.size(); ++i) line += (i == 0 ? " " : "; ") + use.roles[i];
      lines.push_back(line);
    }
    lines.insert(lines.end(), problems_.begin(), problems_.end());
    // The largest whole scale that keeps the sheet within the target width, held between 1 and 4:
    // a sheet 500 wide gives 1200 / 500 = 2, one 256 wide gives 4, and one 2000 wide gives 0,
    // raised to 1. The inner max keeps an empty sheet from dividing by zero.
    const int32_t scale = std::clamp(kTargetWidth / std::max(sheet_.width, 1), 1, kMaxScale);
    // The minimum leaves room for the legend under a narrow sheet: 100 pixels at scale 4 need 432,
    // so the picture becomes 720 wide.
    const int32_t width = std::max(sheet_.width * scale + 2 * kMargin, kMinimumWidth);
    const int32_t sheet_bottom = kMargin + sheet_.height * scale;
    // A sheet 128 high at scale 4 ends at 16 + 512 = 528; ten legend lines then make the height
    // 528 + 16 + 180 + 16 = 740.
    const int32_t height =
        sheet_bottom + kMargin + static_cast<int32_t>(lines.size()) * kLineHeight + kMargin;
    CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cairo = cairo_create(picture.get());
    CairoPainter painter(cairo);
    painter.Fill({0, 0, width, height}, MakeColour(255, 255, 255));
    // The sheet goes first, so that the outlines and tags lie on top of it.
    DrawSheet(cairo, painter, scale);
    std::vector<Rect> tags;
    for (const Mark& mark : marks) DrawMark(cairo, painter, mark, scale, tags);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int32_t top = sheet_bottom + kMargin + static_cast<int32_t>(i) * kLineHeight;
      painter.DrawString(lines[i], {kMargin, top, width - kMargin, top + kLineHeight},
                         MakeColour(0, 0, 0), platform::FontKind::kMenu,
                         platform::TextAlign::kLeft);
    }
    // Destroying the context leaves the surface alive, as picture holds it; the flush completes
    // pending drawing before the pixels are read elsewhere.
    cairo_destroy(cairo);
    cairo_surface_flush(picture.get());
    return picture;
  }

 private:
  // Whether the cell numbered `number` has that many frames on the sheet, as the client cuts
  // them.
  bool CellOn(int32_t number, int32_t frames) const {
    // Cells are numbered from 1, so 0 and negative numbers name none, and the number equal to the
    // size names the last.
    if (number < 1 || static_cast<size_t>(number) > cells_.size()) return false;
    const GamePicEntry& cell = cells_[static_cast<size_t>(number) - 1];
    for (int32_t frame = 0; frame < frames; ++frame) {
      if (!FrameFits(cell, frame, sheet_.width, sheet_.height)) return false;
    }
    return true;
  }

  void Use(int32_t number, int32_t frames, std::string role) {
    // The first use creates the entry with one frame; later uses add their role and can only raise
    // the frame count.
    CellUse& use = uses_[number];
    use.frames = std::max(use.frames, frames);
    use.roles.push_back(std::move(role));
  }

  void DrawSheet(cairo_t* cairo, CairoPainter& painter, int32_t scale) const {
    const Rect area =
        Rect::FromSize({kMargin, kMargin}, {sheet_.width * scale, sheet_.height * scale});
    // The checkerboard must lie under the bitmap to show through its transparent parts. Tiles in
    // the last row and column are cut off at the sheet's edge.
    for (int32_t y = area.top; y < area.bottom; y += kChecker) {
      for (int32_t x = area.left; x < area.right; x += kChecker) {
        const bool dark = ((x - area.left) / kChecker + (y - area.top) / kChecker) % 2 != 0;
        const uint8_t grey = dark ? 204 : 238;
        painter.Fill(
            {x, y, std::min(x + kChecker, area.right), std::min(y + kChecker, area.bottom)},
            MakeColour(grey, grey, grey));
      }
    }
    painter.DrawBitmap(sheet_, {0, 0, sheet_.width, sheet_.height}, area);
    cairo_surface_flush(cairo_get_target(cairo));
  }

  // `tags` holds the tags drawn so far: a tag that would cover one goes below it.
  static void DrawMark(cairo_t* cairo, CairoPainter& painter, const Mark& mark, int32_t scale,
                       std::vector<Rect>& tags) {
    const Rect box{kMargin + mark.cell.left * scale, kMargin + mark.cell.top * scale,
                   kMargin + mark.cell.right * scale, kMargin + mark.cell.bottom * scale};
    const Colour c = mark.colour;
    // A Colour keeps red in its lowest byte, then green, then blue; cairo takes each as a fraction
    // from 0 to 1.
    cairo_set_source_rgb(cairo, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         ((c >> 16) & 0xFF) / 255.0);
    cairo_set_line_width(cairo, 1);
    // Cairo centres a line on its path, so the half-pixel shift and the size less 1 put the
    // outline exactly on the box's own border pixels, without blur.
    cairo_rectangle(cairo, box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1);
    cairo_stroke(cairo);
    // The tag on a filled band at the cell's top-left corner, readable over any picture.
    const int32_t tag_width = 8 + 7 * static_cast<int32_t>(mark.tag.size());
    Rect band = Rect::FromSize({box.left, box.top}, {tag_width, kTagHeight});
    // After each move all earlier tags are tested again, since stepping clear of one can land on
    // another.
    while (std::any_of(tags.begin(), tags.end(),
                       [&](const Rect& tag) { return Overlap(tag, band); })) {
      band = band.Offset(0, kTagHeight);
    }
    tags.push_back(band);
    painter.Fill(band, c);
    painter.DrawString(mark.tag, band.Offset(3, 0), MakeColour(255, 255, 255),
                       platform::FontKind::kMenu, platform::TextAlign::kLeft);
  }

  const Bitmap& sheet_;
  const std::vector<GamePicEntry>& cells_;
  std::map<int32_t, CellUse> uses_;  // by cell number
  std::vector<std::string> problems_;
};

}  // namespace

// Edges are added before buttons, so a shared cell lists its frame pieces first; Draw comes last
// because it reads what both collected.
CairoSurface DrawSpriteSheet(const Bitmap& sheet, const LauncherConfig& config) {
  SheetLegend legend(sheet, config.GetGamePics());
  legend.AddEdges(config.GetEdgeImages());
  legend.AddButtons(config.GetGameButtons());
  return legend.Draw();
}

}  // namespace launcher::tool
