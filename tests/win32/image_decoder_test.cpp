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

// Chunks that do not make pixels are left out before GDI+ decodes.
TEST_F(GdiplusDecoding, DecodesAPictureWithALargeTextChunk) {
  const std::vector<uint8_t> good = EncodeRgbaPng(1, 1, {0xFF102030});
  std::vector<uint8_t> with_text(good.begin(), good.begin() + 33);
  const std::vector<uint8_t> text_chunk = {
      0,   0, 0,   4,   't', 'E', 'X', 't',
      'a', 0, 'b', 'c', 0,   0,   0,   0};  // the CRC is wrong: it is never read
  with_text.insert(with_text.end(), text_chunk.begin(), text_chunk.end());
  with_text.insert(with_text.end(), good.begin() + 33, good.end());
  const auto bitmap = decoder_.Decode(with_text);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->At(0, 0), 0xFF102030u);
}

TEST_F(GdiplusDecoding, RefusesWhatIsNoPictureOrTooLarge) {
  const std::vector<uint8_t> good = EncodeRgbaPng(2, 2, {1, 2, 3, 4});
  const std::vector<uint8_t> cut(good.begin(), good.begin() + 30);
  const std::vector<uint8_t> text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  // The header claims a side beyond the limit: refused before any pixel memory is taken.
  const std::vector<uint8_t> huge =
      EncodeRgbaPng(kMaxPictureSide + 1, 1, std::vector<uint32_t>(kMaxPictureSide + 1, 0xFF000000));
  // A text chunk that claims 2 GiB in a 41-byte file never reaches GDI+.
  std::vector<uint8_t> lying(good.begin(), good.begin() + 33);
  lying.insert(lying.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'z', 'T', 'X', 't'});
  for (const auto& bytes : {std::vector<uint8_t>{}, cut, text, huge, lying}) {
    EXPECT_FALSE(decoder_.Decode(bytes).has_value()) << bytes.size();
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
