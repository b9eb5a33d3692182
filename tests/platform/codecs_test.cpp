#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "linux/iconv_text_codec.h"
#include "linux/png_image_decoder.h"
#include "support/rgba_png.h"

namespace launcher::platform::linux_backend {
namespace {

void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  auto put32 = [&png](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(value >> shift));
  };
  put32(static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A well-formed PNG header that claims a size, with no pixels behind it.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(value >> shift));
  }
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, no interlace
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IEND", {});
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
      {"too wide", PngClaiming(PngImageDecoder::kMaxSide + 1, 1)},
  };
  PngImageDecoder decoder;
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(decoder.Decode(bytes)) << name;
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

}  // namespace
}  // namespace launcher::platform::linux_backend
