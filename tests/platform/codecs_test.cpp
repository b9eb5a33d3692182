#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>

#include <algorithm>

#include "linux/iconv_text_codec.h"
#include "linux/png_image_decoder.h"
#include "platform/picture_limits.h"
#include "support/rgba_png.h"

namespace launcher::platform::linux_backend {
namespace {

// A well-formed 8-bit RGBA PNG header that claims a size, with no pixels behind it.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = testing::PngHeader(width, height, 8, 6);
  testing::AppendPngChunk(png, "IEND", {});
  return png;
}

TEST(PngImageDecoder, DecodesToStraightAlphaPixels) {
  // Row 0: half-transparent red, opaque green; row 1: clear blue, opaque white.
  const std::vector<uint8_t> rgba = {255, 0, 0,   128, 0,   255, 0,   255,
                                     0,   0, 255, 0,   255, 255, 255, 255};
  PngImageDecoder decoder;
  const auto bitmap = decoder.Decode(testing::EncodeRgbaPng(2, 2, rgba));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 2);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_TRUE(bitmap->has_alpha);
  EXPECT_EQ(bitmap->At(0, 0), 0x80FF0000u);
  EXPECT_EQ(bitmap->At(1, 0), 0xFF00FF00u);
  EXPECT_EQ(bitmap->At(0, 1), 0x000000FFu);
  EXPECT_EQ(bitmap->At(1, 1), 0xFFFFFFFFu);
}

TEST(PngImageDecoder, MarksPicturesWithoutAlphaOpaque) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 1;
  image.format = PNG_FORMAT_RGB;
  const uint8_t rgb[] = {1, 2, 3};
  std::vector<uint8_t> png(256);
  png_alloc_size_t size = png.size();
  ASSERT_NE(png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr), 0);
  png.resize(size);
  const auto bitmap = PngImageDecoder().Decode(png);
  ASSERT_TRUE(bitmap);
  EXPECT_FALSE(bitmap->has_alpha);
  EXPECT_EQ(bitmap->At(0, 0), 0xFF010203u);
}

TEST(PngImageDecoder, RefusesWhatIsNoPicture) {
  std::vector<uint8_t> good = testing::EncodeRgbaPng(2, 2, std::vector<uint8_t>(16, 7));
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> damaged = good;
  const std::string_view idat = "IDAT";
  const auto chunk = std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end());
  ASSERT_NE(chunk, damaged.end());
  chunk[6] ^= 0xFF;  // inside the compressed pixels
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
      {"truncated", truncated},
      {"damaged", damaged},
      {"absurd size", PngClaiming(100000, 100000)},
      {"too wide", PngClaiming(kMaxPictureSide + 1, 1)},
  };
  PngImageDecoder decoder;
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(decoder.Decode(bytes)) << name;
}

// Pictures are measured against the budget from their header, before any pixel memory.
TEST(PngImageDecoder, DecodesWithinThePixelBudgetOnly) {
  const struct {
    uint32_t width, height;
    bool decodes;
  } cases[] = {
      {kMaxPictureSide, 2, true}, {8192, 4, true},       {kMaxPictureSide + 1, 1, false},
      {8193, 8193, false},        {16384, 16384, false},
  };
  PngImageDecoder decoder;
  for (const auto& c : cases) {
    const auto bitmap = decoder.Decode(testing::BlankPng(c.width, c.height));
    EXPECT_EQ(bitmap.has_value(), c.decodes) << c.width << " x " << c.height;
    if (bitmap) {
      EXPECT_EQ(bitmap->At(static_cast<int32_t>(c.width) - 1, static_cast<int32_t>(c.height) - 1),
                0xFF000000u);
    }
  }
}

size_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Text and palette chunks the client never reads are skipped unread: a chunk that claims
// 2 GiB in a 41-byte file takes no memory, and a real one of megabytes does not stop a picture.
TEST(PngImageDecoder, SkipsAncillaryChunksWithoutHoldingThem) {
  const std::vector<uint8_t> opaque = testing::EncodeRgbaPng(1, 1, std::vector<uint8_t>(4, 0xFF));
  constexpr size_t kSignatureAndHeader = 33;
  std::vector<uint8_t> lying(opaque.begin(), opaque.begin() + kSignatureAndHeader);
  lying.insert(lying.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'z', 'T', 'X', 't'});
  ASSERT_EQ(lying.size(), 41u);

  std::vector<uint8_t> with_text(opaque.begin(), opaque.begin() + kSignatureAndHeader);
  testing::AppendPngChunk(with_text, "iTXt", std::vector<uint8_t>(3 << 20, 'x'));
  with_text.insert(with_text.end(), opaque.begin() + kSignatureAndHeader, opaque.end());

  PngImageDecoder decoder;
  const size_t peak_before = PeakResidentBytes();
  EXPECT_FALSE(decoder.Decode(lying));
  EXPECT_LT(PeakResidentBytes() - peak_before, size_t{256} << 20);
  const auto bitmap = decoder.Decode(with_text);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->At(0, 0), 0xFFFFFFFFu);
}

TEST(IconvTextCodec, ConvertsGbkToUtf8) {
  IconvTextCodec codec;
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"\xC6\xF4\xB6\xAF\xCA\xA7\xB0\xDC", "启动失败"},
      {"title=\xD6\xD0\xCE\xC4 1.0", "title=中文 1.0"},
      {"", ""},
      {"\xD6", std::nullopt},        // half a character
      {"ok\xFF\xFF", std::nullopt},  // no GBK character
  };
  for (const auto& [gbk, utf8] : cases) EXPECT_EQ(codec.GbkToUtf8(gbk), utf8) << gbk;
}

TEST(IconvTextCodec, ConvertsUtf8ToGbk) {
  IconvTextCodec codec;
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"演示游戏", "\xD1\xDD\xCA\xBE\xD3\xCE\xCF\xB7"},
      {"title=中文 1.0", "title=\xD6\xD0\xCE\xC4 1.0"},
      {"", ""},
      {"\xF0\x9F\x98\x80", std::nullopt},  // an emoji: GBK has none
      {"ok\xFF", std::nullopt},            // no UTF-8
  };
  for (const auto& [utf8, gbk] : cases) EXPECT_EQ(codec.Utf8ToGbk(utf8), gbk) << utf8;
}

}  // namespace
}  // namespace launcher::platform::linux_backend
