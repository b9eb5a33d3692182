/*
 * Checks how pictures are loaded from an opened package and how rectangles and sprite frames are
 * cut from them. LoadImage and LoadBackground treat bad data differently: the first returns false,
 * while the second returns true with an image in error state, so its callers have to ask ok().
 * Only an entry that is missing brings up a message box. The crop tests use small sheets whose
 * pixels are numbered, so that a wrong offset shows as a wrong number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fake_client.h"
#include "support/rgba_png.h"

namespace launcher {
namespace {

using testing::FakeClient;
using testing::RgbaPng;
using testing::TextBytes;

// Straight alpha: the colour bytes stay as stored whatever the pixel's alpha.
const std::vector<uint32_t> kTranslucentPixels = {0x80C86432, 0x00000000, 0xFF0A141E, 0x40FFFFFF};

class PackageImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The package has one good picture and one entry that begins like a PNG but holds no image.
    // Names the tests ask for beyond these stand for missing entries.
    client_.InstallPackage({{"config/cg.txt", TextBytes("[global]\nlinkCount=1\n")},
                            {"config/main1.png", RgbaPng(2, 2, kTranslucentPixels)},
                            {"config/broken.png", TextBytes("\x89PNG but not really")}});
    // Opening is asserted here, so a test body does not run without a package.
    ASSERT_TRUE(client_.config().OpenPackage());
  }

  FakeClient client_;
};

TEST_F(PackageImagesTest, LoadImageKeepsStraightAlpha) {
  Bitmap image;
  ASSERT_TRUE(client_.config().LoadImage("config/main1.png", image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.has_alpha);
  // With colours multiplied by alpha, the first pixel's 0xC8 at alpha 0x80 would have become about
  // 0x64.
  EXPECT_EQ(image.pixels, kTranslucentPixels);
  EXPECT_TRUE(client_.Messages().empty());
}

TEST_F(PackageImagesTest, LoadImageOfAMissingEntryShowsThePictureMessage) {
  Bitmap image;
  EXPECT_FALSE(client_.config().LoadImage("config/logo.png", image));
  EXPECT_TRUE(image.empty());
  ASSERT_EQ(client_.Messages().size(), 1u);
  EXPECT_EQ(client_.Messages()[0].text, "读取图片失败");
  EXPECT_EQ(client_.Messages()[0].caption, "启动失败");
  EXPECT_EQ(client_.Messages()[0].flags, platform::kMbOk);
}

TEST_F(PackageImagesTest, LoadImageOfBytesThatAreNoPictureFailsSilently) {
  Bitmap image;
  // The entry is found and read, and only decoding fails, which is reported by the return value
  // alone.
  EXPECT_FALSE(client_.config().LoadImage("config/broken.png", image));
  EXPECT_TRUE(image.empty());
  EXPECT_TRUE(client_.Messages().empty());
}

TEST_F(PackageImagesTest, LoadBackgroundGivesThePictureAndItsSize) {
  std::unique_ptr<BackgroundImage> background;
  ASSERT_TRUE(client_.config().LoadBackground("config/main1.png", background));
  ASSERT_TRUE(background);
  EXPECT_TRUE(background->ok());
  EXPECT_EQ(background->Width(), 2);
  EXPECT_EQ(background->Height(), 2);
  EXPECT_EQ(background->bitmap->pixels, kTranslucentPixels);
}

TEST_F(PackageImagesTest, LoadBackgroundOfBytesThatAreNoPictureGivesAnImageInErrorState) {
  std::unique_ptr<BackgroundImage> background;
  // True means that the entry was there, not that it is a picture. The object exists but has no
  // size.
  ASSERT_TRUE(client_.config().LoadBackground("config/broken.png", background));
  ASSERT_TRUE(background);
  EXPECT_FALSE(background->ok());
  EXPECT_EQ(background->Width(), 0);
  EXPECT_EQ(background->Height(), 0);
  EXPECT_TRUE(client_.Messages().empty());
}

TEST_F(PackageImagesTest, LoadBackgroundOfAMissingEntryShowsThePictureMessage) {
  std::unique_ptr<BackgroundImage> background;
  EXPECT_FALSE(client_.config().LoadBackground("config/main2.png", background));
  // For a missing entry no object is made at all, so the pointer stays null, unlike the error
  // state of an undecodable one.
  EXPECT_FALSE(background);
  ASSERT_EQ(client_.Messages().size(), 1u);
  EXPECT_EQ(client_.Messages()[0].text, "读取图片失败");
  EXPECT_EQ(client_.Messages()[0].caption, "启动失败");
}

// A sound picture that the archive says inflates beyond the picture cap (decoders stop at the
// end of the picture and would take it) is no picture; it is not inflated.
TEST(PackageImages, AnEntryBeyondThePictureCapIsNoPicture) {
  std::vector<uint8_t> padded = RgbaPng(2, 2, kTranslucentPixels);
  // The added zeros bring the entry to one byte above the cap, the smallest size that must be
  // refused.
  padded.resize(LauncherConfig::kMaxPictureBytes + 1);
  FakeClient client;
  client.InstallPackage({{"config/main1.png", padded}});
  ASSERT_TRUE(client.config().OpenPackage());
  Bitmap image;
  EXPECT_FALSE(client.config().LoadImage("config/main1.png", image));
  std::unique_ptr<BackgroundImage> background;
  ASSERT_TRUE(client.config().LoadBackground("config/main1.png", background));
  EXPECT_FALSE(background->ok());
  EXPECT_TRUE(client.Messages().empty());
}

// A 4 x 4 sheet whose pixel (x, y) is 0xA0000000 | (y * 4 + x + 1): every pixel differs and
// carries alpha that a crop must keep.
Bitmap NumberedSheet() {
  Bitmap sheet;
  sheet.width = 4;
  sheet.height = 4;
  sheet.has_alpha = true;
  for (uint32_t i = 1; i <= 16; ++i) sheet.pixels.push_back(0xA0000000u | i);
  return sheet;
}

// The number counts from 1 along the rows of the sheet: pixel (1, 1) is 1 * 4 + 1 + 1 = 6.
constexpr uint32_t P(uint32_t number) { return 0xA0000000u | number; }

// The result size is given apart from the requested one, because a refused request yields 0 x 0
// while a rectangle outside the sheet keeps its size.
struct CropCase {
  const char* name;
  int32_t x, y, width, height;
  int32_t result_width, result_height;
  std::vector<uint32_t> pixels;
};

TEST(CropBitmap, CutsTheRectangleAndLeavesTheOutsideTransparentBlack) {
  // A 2 x 2 cut at (3, 3) meets the sheet only in its last pixel, number 16, and the other three
  // are 0. At x = INT32_MAX the right edge no longer fits 32 bits, so it must not wrap back into
  // the sheet. 100000 x 100000 would be ten thousand million pixels and gives an empty bitmap.
  const std::vector<CropCase> cases = {
      {"inside", 1, 1, 2, 2, 2, 2, {P(6), P(7), P(10), P(11)}},
      {"the whole sheet row", 0, 3, 4, 1, 4, 1, {P(13), P(14), P(15), P(16)}},
      {"over the bottom right corner", 3, 3, 2, 2, 2, 2, {P(16), 0, 0, 0}},
      {"over the top left corner", -1, -1, 2, 2, 2, 2, {0, 0, 0, P(1)}},
      {"wholly outside", 4, 0, 1, 1, 1, 1, {0}},
      {"far outside without overflow", INT32_MAX, INT32_MIN, 2, 1, 2, 1, {0, 0}},
      {"no width", 0, 0, 0, 2, 0, 0, {}},
      {"negative height", 0, 0, 2, -1, 0, 0, {}},
      {"too large to allocate", 0, 0, 100000, 100000, 0, 0, {}},
  };
  const Bitmap sheet = NumberedSheet();
  for (const CropCase& test : cases) {
    SCOPED_TRACE(test.name);
    const Bitmap cut = CropBitmap(sheet, test.x, test.y, test.width, test.height);
    EXPECT_EQ(cut.width, test.result_width);
    EXPECT_EQ(cut.height, test.result_height);
    EXPECT_EQ(cut.pixels, test.pixels);
    // An empty result has no pixels, so its alpha flag is left open.
    if (!cut.empty()) {
      EXPECT_TRUE(cut.has_alpha);
    }
  }
}

TEST(CropBitmap, CropsADecodedSheetKeepingItsAlpha) {
  FakeClient client;
  client.InstallPackage({{"config/style.png", RgbaPng(2, 2, kTranslucentPixels)}});
  ASSERT_TRUE(client.config().OpenPackage());
  Bitmap sheet;
  ASSERT_TRUE(client.config().LoadImage("config/style.png", sheet));
  const Bitmap cut = CropBitmap(sheet, 0, 0, 1, 2);
  // Pixels lie row by row, so the left column of a 2 x 2 picture is at indexes 0 and 2.
  EXPECT_EQ(cut.pixels, (std::vector<uint32_t>{kTranslucentPixels[0], kTranslucentPixels[2]}));
}

TEST(SpriteCell, FrameTwoOfAHeight26Interval3CellStarts58Lower) {
  // One step is height plus interval, 26 + 3 = 29, so frame 2 begins at 5 + 2 * 29 = 63.
  const GamePicEntry cell{.x = 0, .y = 5, .width = 1, .height = 26, .interval = 3, .count = 3};
  EXPECT_EQ(FrameTop(cell, 0), 5);
  EXPECT_EQ(FrameTop(cell, 1), 5 + 29);
  EXPECT_EQ(FrameTop(cell, 2), 5 + 58);

  Bitmap sheet;
  sheet.width = 1;
  sheet.height = 100;
  sheet.has_alpha = true;
  // Each row carries its own number, so the first pixel of the frame tells which row the cut began
  // at.
  for (uint32_t row = 0; row < 100; ++row) sheet.pixels.push_back(0xFF000000u | row);
  const Bitmap frame = CropFrame(sheet, cell, 2);
  ASSERT_EQ(frame.height, 26);
  EXPECT_EQ(frame.At(0, 0), 0xFF000000u | 63);
  // Frame 2 covers rows 63 to 88 of the 100. Frame 3 would begin at 5 + 87 = 92 and need rows up
  // to 117.
  EXPECT_TRUE(FrameFits(cell, 2, sheet.width, sheet.height));
  EXPECT_FALSE(FrameFits(cell, 3, sheet.width, sheet.height));
}

TEST(SpriteCell, CellNumbersFromThePackageCannotOverflow) {
  const GamePicEntry cell{
      .x = 0, .y = INT32_MAX, .width = 2, .height = INT32_MAX, .interval = INT32_MAX, .count = 3};
  // Height plus interval alone is already twice INT32_MAX, so the position has to be worked out in
  // 64 bits.
  EXPECT_EQ(FrameTop(cell, 2), int64_t{INT32_MAX} + 2 * (int64_t{INT32_MAX} * 2));
  EXPECT_FALSE(FrameFits(cell, 2, 100, 100));
  const Bitmap frame = CropFrame(
      NumberedSheet(),
      {.x = 0, .y = INT32_MAX, .width = 2, .height = 2, .interval = INT32_MAX, .count = 3}, 2);
  // The frame lies far below the sheet, so it keeps its 2 x 2 size and all four pixels are
  // transparent black.
  EXPECT_EQ(frame.pixels, std::vector<uint32_t>(4, 0));
}

}  // namespace
}  // namespace launcher
