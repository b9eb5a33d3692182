// The translation between the core's logical pixels and a window's device pixels, and the
// smooth enlargement of pictures drawn at a larger scale.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "win32/dpi_scale.h"
#include "win32/smooth_scale.h"

namespace launcher::platform::win32_backend {
namespace {

TEST(Win32DpiScale, TranslatesEdgeByEdgeBetweenLogicalAndDevicePixels) {
  struct Case {
    const char* name;
    int dpi;
    Rect logical;
    Rect device;
  };
  const Case cases[] = {
      {"100 %", 96, {-10, 5, 30, 45}, {-10, 5, 30, 45}},
      {"200 %", 192, {-10, 5, 30, 45}, {-20, 10, 60, 90}},
      {"150 %", 144, {0, 2, 10, 20}, {0, 3, 15, 30}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const DpiScale scale(test.dpi);
    EXPECT_EQ(scale.ToDevice(test.logical), test.device);
    EXPECT_EQ(scale.ToLogical(test.device), test.logical);
    EXPECT_EQ(scale.CoveringLogical(test.device), test.logical);
  }
  // A device rectangle between logical pixels is covered whole.
  EXPECT_EQ(DpiScale(192).CoveringLogical({-3, 1, 5, 7}), (Rect{-2, 0, 3, 4}));
  EXPECT_EQ(DpiScale(0).dpi(), DpiScale::kLogicalDpi);  // a system that answers nothing
}

// A picture enlarged twice: opaque colours run smoothly from one pixel to the next, the
// edges keep their pixel's colour, and a transparent pixel lends no colour to its neighbour.
TEST(Win32SmoothScale, EnlargesBilinearlyWeightedByAlpha) {
  const Bitmap picture = {2, 1, true, {0xFF000000, 0xFFFFFFFF}};
  const Bitmap twice = SmoothlyScaled(picture, {0, 0, 2, 1}, {4, 2});
  ASSERT_EQ(twice.width, 4);
  ASSERT_EQ(twice.height, 2);
  EXPECT_EQ(twice.pixels[0], 0xFF000000u);
  EXPECT_EQ(twice.pixels[1], 0xFF404040u);
  EXPECT_EQ(twice.pixels[2], 0xFFBFBFBFu);
  EXPECT_EQ(twice.pixels[3], 0xFFFFFFFFu);
  EXPECT_EQ(std::vector<uint32_t>(twice.pixels.begin() + 4, twice.pixels.end()),
            std::vector<uint32_t>(twice.pixels.begin(), twice.pixels.begin() + 4));

  const Bitmap soft = {2, 1, true, {0xFFFF0000, 0x00000000}};
  const Bitmap edge = SmoothlyScaled(soft, {0, 0, 2, 1}, {4, 1});
  EXPECT_EQ(edge.pixels[1], 0xBFFF0000u);  // red, less covering: never darkened
  EXPECT_EQ(edge.pixels[2], 0x40FF0000u);
  EXPECT_EQ(edge.pixels[3], 0x00000000u);

  // Only the source's pixels: a cell of a sprite sheet takes nothing from its neighbours.
  const Bitmap sheet = {3, 1, true, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}};
  const Bitmap cell = SmoothlyScaled(sheet, {1, 0, 2, 1}, {2, 2});
  EXPECT_EQ(cell.pixels, std::vector<uint32_t>(4, 0xFF00FF00u));
  EXPECT_TRUE(SmoothlyScaled(sheet, {5, 0, 6, 1}, {2, 2}).empty());
}

}  // namespace
}  // namespace launcher::platform::win32_backend
