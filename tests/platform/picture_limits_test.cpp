/*
 * Checks the limits on PNG pictures: which sizes fit the budget, how the size is read from the
 * header, and which chunks are passed on. Several inputs start as a valid header and are then
 * damaged in one place, so that a refusal points to one cause. Everything is built in memory, and
 * no test needs a picture file.
 */
#include "platform/picture_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rgba_png.h"

namespace launcher::platform {
namespace {

TEST(PictureLimits, TheBudgetCountsSidesAndPixelsInAll) {
  // 8192 x 8192 is 67,108,864 pixels and fits, while one more row of 8192 does not. The side has a
  // limit of its own, so kMaxPictureSide + 1 by 1 fails with few pixels. The last product would
  // wrap to 1 in 32 bits and look tiny.
  const struct {
    PictureSize size;
    bool fits;
  } cases[] = {
      {{1, 1}, true},
      {{8192, 8192}, true},
      {{kMaxPictureSide, 4096}, true},
      {{0, 1}, false},
      {{1, 0}, false},
      {{kMaxPictureSide + 1, 1}, false},
      {{8192, 8193}, false},
      {{0xFFFFFFFF, 0xFFFFFFFF}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureSizeFits(c.size), c.fits) << c.size.width << " x " << c.size.height;
  }
}

TEST(PictureLimits, ReadsTheSizeFromAWholeHeaderOnly) {
  const std::vector<uint8_t> png = testing::PngHeader(300, 200, 8, 6);
  const std::optional<PictureSize> size = PngHeaderSize(png);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 300u);
  EXPECT_EQ(size->height, 200u);
  // Signature, chunk length, type, width and height take 8 + 4 + 4 + 4 + 4 = 24 bytes, so 23 cut
  // the height short.
  EXPECT_FALSE(PngHeaderSize(std::span(png).first(23)));
  std::vector<uint8_t> not_header = png;
  not_header[12] = 'i';  // the first chunk must be IHDR
  EXPECT_FALSE(PngHeaderSize(not_header));
  // ... of 13 bytes: an empty one would take its size from the bytes behind it.
  for (const uint8_t length : {0, 12, 14}) {
    std::vector<uint8_t> other_length = png;
    // The length is big-endian in bytes 8 to 11, so this is its lowest byte.
    other_length[11] = length;
    EXPECT_FALSE(PngHeaderSize(other_length)) << int{length};
  }
  EXPECT_FALSE(PngHeaderSize(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
}

// The content is filler, because these tests are about a chunk's type and length and not about
// pixels.
std::vector<uint8_t> Chunk(std::string_view type, size_t length) {
  std::vector<uint8_t> bytes;
  testing::AppendPngChunk(bytes, type, std::vector<uint8_t>(length, 'x'));
  return bytes;
}

// What GDI+ is given: the signature and the chunks that make pixels, in their order.
TEST(PictureLimits, KeepsOnlyThePixelChunksAndRefusesAChunkRunningPastTheEnd) {
  std::vector<uint8_t> png = testing::PngHeader(1, 1, 8, 3);
  std::vector<uint8_t> expected = png;
  for (const auto& [type, length, kept] :
       std::vector<std::tuple<std::string_view, size_t, bool>>{{"tEXt", 5, false},
                                                               {"PLTE", 3, true},
                                                               {"tRNS", 1, true},
                                                               {"zTXt", 9, false},
                                                               {"IDAT", 4, true},
                                                               {"IEND", 0, true}}) {
    const std::vector<uint8_t> chunk = Chunk(type, length);
    png.insert(png.end(), chunk.begin(), chunk.end());
    // Both vectors grow in the same order, so the comparison below checks the order of the kept
    // chunks as well as the choice.
    if (kept) expected.insert(expected.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(PngPixelChunks(png), expected);

  std::vector<uint8_t> lying = testing::PngHeader(1, 1, 8, 6);
  // Announces 0x7FFFFFF0 bytes, about 2 GB, with nothing behind the type. Even a chunk that would
  // be dropped has to fit.
  lying.insert(lying.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'z', 'T', 'X', 't'});
  EXPECT_FALSE(PngPixelChunks(lying));
  std::vector<uint8_t> cut = testing::PngHeader(1, 1, 8, 6);
  // Takes the last byte of the first chunk, which then runs past the end itself.
  cut.pop_back();
  EXPECT_FALSE(PngPixelChunks(cut));
  EXPECT_FALSE(PngPixelChunks(std::vector<uint8_t>{'n', 'o'}));
}

}  // namespace
}  // namespace launcher::platform
