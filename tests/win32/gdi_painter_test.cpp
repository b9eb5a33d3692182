// The GDI painter's pictures on a memory device context under Wine: any part of a picture drawn
// from the premultiplied DIB section kept with it, and never a form made from other pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "dib_canvas.h"
#include "win32/gdi_painter.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::DibCanvas;

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;

// Four columns, two rows; the last pixel is white at half alpha.
Bitmap Picture() {
  return {4,
          2,
          true,
          {kBlue, kGreen, kRed, 0xFF123456, 0xFF000010, 0xFF000020, 0xFF000030, 0x80FFFFFF}};
}

// The canvas's pixels, row by row, as 0x00RRGGBB.
std::vector<uint32_t> PixelsOf(const DibCanvas& canvas, Size size) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

TEST(Win32GdiPainter, DrawsThePartOfThePictureItIsGiven) {
  struct Case {
    const char* name;
    Rect source;
    Rect target;
    std::vector<uint32_t> drawn;  // the 4 x 2 canvas, black before
  };
  const std::vector<Case> cases = {
      {"a middle part at its size",
       {1, 0, 3, 2},
       {1, 0, 3, 2},
       {0, 0x00FF00, 0xFF0000, 0, 0, 0x000020, 0x000030, 0}},
      {"a part moved to the corner",
       {2, 0, 4, 2},
       {0, 0, 2, 2},
       {0xFF0000, 0x123456, 0, 0, 0x000030, 0x808080, 0, 0}},
      {"a pixel stretched, repeated not blended",
       {0, 0, 2, 1},
       {0, 0, 4, 2},
       {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00}},
      {"a source past the picture's edge shrinks the target",
       {3, 1, 5, 2},
       {0, 0, 4, 2},
       {0x808080, 0x808080, 0, 0, 0x808080, 0x808080, 0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Size size{4, 2};
    DibCanvas canvas(size);
    ASSERT_TRUE(canvas.ok());
    GdiPainter painter(canvas.dc());
    painter.Fill(Rect::FromSize({0, 0}, size), MakeColour(0, 0, 0));
    painter.DrawBitmap(Picture(), test.source, test.target);
    EXPECT_EQ(PixelsOf(canvas, size), test.drawn);
  }
}

TEST(Win32GdiPainter, KeepsThePicturesFormForTheNextDrawAndACopyDrawsItsOwnPixels) {
  DibCanvas canvas({2, 1});
  ASSERT_TRUE(canvas.ok());
  GdiPainter painter(canvas.dc());
  const Bitmap picture = Picture();
  painter.DrawBitmap(picture, {0, 0, 1, 1}, {0, 0, 1, 1});
  const DrawnForm* kept = picture.drawn_form.get();
  ASSERT_NE(kept, nullptr);
  painter.DrawBitmap(picture, {1, 0, 2, 1}, {1, 0, 2, 1});
  EXPECT_EQ(picture.drawn_form.get(), kept);
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.At(1, 0), 0x00FF00u);

  Bitmap changed = picture;
  changed.pixels[0] = 0xFFABCDEF;
  painter.DrawBitmap(changed, {0, 0, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(canvas.At(0, 0), 0xABCDEFu);
  painter.DrawBitmap(picture, {0, 0, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
  EXPECT_EQ(picture.drawn_form.get(), kept);
}

TEST(Win32GdiPainter, PicturesGivenNewPixelsDrawTheNewOnes) {
  DibCanvas canvas({1, 1});
  ASSERT_TRUE(canvas.ok());
  GdiPainter painter(canvas.dc());
  const auto draw = [&painter, &canvas](const Bitmap& picture) {
    painter.DrawBitmap(picture, {0, 0, 1, 1}, {0, 0, 1, 1});
    return canvas.At(0, 0);
  };
  Bitmap picture = Picture();
  ASSERT_EQ(draw(picture), 0x0000FFu);
  picture = Bitmap{4, 2, true, std::vector<uint32_t>(8, kGreen)};
  EXPECT_EQ(draw(picture), 0x00FF00u) << "assigned a new picture";
  const Bitmap red{4, 2, true, std::vector<uint32_t>(8, kRed)};
  picture = red;
  EXPECT_EQ(draw(picture), 0xFF0000u) << "copied another picture over it";
  picture.pixels = std::vector<uint32_t>(8, kBlue);
  EXPECT_EQ(draw(picture), 0x0000FFu) << "given a new vector";

  // A copy taken after a draw, given pixels where the drawn picture's were once freed.
  Bitmap copy = picture;
  picture.pixels = {};
  copy.pixels = std::vector<uint32_t>(8, kRed);
  EXPECT_EQ(draw(copy), 0xFF0000u) << "a copy given new pixels";
}

}  // namespace
}  // namespace launcher::platform::win32_backend
