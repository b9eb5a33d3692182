#include "linux/png_image_decoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <vector>

#include "platform/picture_limits.h"

namespace launcher::platform::linux_backend {

namespace {

// The largest ancillary chunk libpng may hold in memory. Chunks the client has no use for are
// skipped without being held at all; this bounds what is left (a palette's transparency).
constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;

struct MemoryInput {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep destination, size_t length) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > input->bytes.size() - input->position) png_error(png, "truncated");
  std::copy_n(input->bytes.begin() + static_cast<ptrdiff_t>(input->position), length, destination);
  input->position += length;
}

// Errors end the read through the jump buffer, warnings are dropped: nothing is printed.
[[noreturn]] void StopReading(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng's read state, set up with limits: libpng reports errors with longjmp, so each step
// that calls into it holds nothing that needs destroying between setjmp and the jump.
class PngReader {
 public:
  explicit PngReader(std::span<const uint8_t> bytes) : input_{bytes} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopReading, IgnoreWarning);
    if (png_ == nullptr) return;
    info_ = png_create_info_struct(png_);
    png_set_read_fn(png_, &input_, ReadFromMemory);
    png_set_user_limits(png_, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png_, kMaxChunkBytes);
    // A negative count skips every ancillary chunk but tRNS, the one that changes pixels.
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // Each image data chunk's CRC, which libpng checks, already guards the same bytes; the
    // stream's Adler-32 over every inflated byte would cost a quarter of the decode again.
    png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads up to the pixels and asks for 8-bit B, G, R, A bytes: each pixel the number
  // 0xAARRGGBB on a little-endian machine, A, R, G, B bytes on a big-endian one.
  bool ReadHeader(PictureSize& size, bool& has_alpha) {
    if (png_ == nullptr || info_ == nullptr) return false;
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_info(png_, info_);
    size = {png_get_image_width(png_, info_), png_get_image_height(png_, info_)};
    const png_byte colour = png_get_color_type(png_, info_);
    has_alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS);
    png_set_expand(png_);
    png_set_scale_16(png_);
    png_set_gray_to_rgb(png_);
    if (!has_alpha) png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little) {
      png_set_bgr(png_);
    } else {
      png_set_swap_alpha(png_);
    }
    png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == size_t{size.width} * 4;
  }

  bool ReadRows(png_bytepp rows) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_image(png_, rows);
    png_read_end(png_, nullptr);
    return true;
  }

 private:
  MemoryInput input_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

std::optional<Bitmap> PngImageDecoder::Decode(std::span<const uint8_t> bytes) {
  // Nothing is handed to libpng unless its header claims a size the budget allows.
  const std::optional<PictureSize> claimed = PngHeaderSize(bytes);
  if (!claimed || !PictureSizeFits(*claimed)) return std::nullopt;
  PngReader reader(bytes);
  PictureSize size;
  bool has_alpha = false;
  if (!reader.ReadHeader(size, has_alpha) || !PictureSizeFits(size)) return std::nullopt;
  Bitmap bitmap;
  bitmap.width = static_cast<int32_t>(size.width);
  bitmap.height = static_cast<int32_t>(size.height);
  bitmap.has_alpha = has_alpha;
  bitmap.pixels.resize(size_t{size.width} * size.height);
  std::vector<png_bytep> rows(size.height);
  for (uint32_t y = 0; y < size.height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(&bitmap.pixels[size_t{y} * size.width]);
  }
  if (!reader.ReadRows(rows.data())) return std::nullopt;
  return bitmap;
}

}  // namespace launcher::platform::linux_backend
