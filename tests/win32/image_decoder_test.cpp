// PNG decoding through GDI+ into straight-alpha pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/picture_limits.h"
#include "png_fixture.h"
#include "win32/gdiplus_image_decoder.h"
#include "win32/gdiplus_session.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::EncodeRgbaPng;

class GdiplusDecoding : public ::testing::Test {
 protected:
  GdiplusSession session_;
  GdiplusImageDecoder decoder_;
};

TEST_F(GdiplusDecoding, KeepsStraightAlpha) {
  ASSERT_TRUE(session_.started());
  // Half-transparent colours would change if alpha were multiplied in; a fully transparent
  // pixel keeps its colour too.
  const std::vector<uint32_t> pixels = {0x80FF0000, 0x4000FF80, 0xFF0000FF,
                                        0x00123456, 0x01FFFFFF, 0xC0804020};
  const auto bitmap = decoder_.Decode(EncodeRgbaPng(3, 2, pixels));
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->width, 3);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_TRUE(bitmap->has_alpha);
  EXPECT_EQ(bitmap->pixels, pixels);
  EXPECT_EQ(bitmap->At(2, 1), 0xC0804020u);
}

TEST_F(GdiplusDecoding, RefusesWhatIsNoPictureOrTooLarge) {
  const std::vector<uint8_t> good = EncodeRgbaPng(2, 2, {1, 2, 3, 4});
  const std::vector<uint8_t> cut(good.begin(), good.begin() + 30);
  const std::vector<uint8_t> text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  // The header claims a side beyond the limit: refused before any pixel memory is taken.
  const std::vector<uint8_t> huge =
      EncodeRgbaPng(kMaxPictureSide + 1, 1, std::vector<uint32_t>(kMaxPictureSide + 1, 0xFF000000));
  for (const auto& bytes : {std::vector<uint8_t>{}, cut, text, huge}) {
    EXPECT_FALSE(decoder_.Decode(bytes).has_value()) << bytes.size();
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
