#include <algorithm>
#include <cstdint>

#include "package/launcher_config.h"

namespace launcher {
namespace {

// Largest side of a cut picture: cells come from config/cg.txt and must not make a huge
// allocation; no window is larger.
constexpr int32_t kMaxCropSide = 8192;

constexpr char kPictureFailure[] = "读取图片失败";

}  // namespace

std::optional<std::vector<uint8_t>> LauncherConfig::ReadPictureEntry(
    const std::string& entry_name) {
  const std::optional<EntryInfo> entry = FindEntryOrShow(entry_name, kPictureFailure);
  if (!entry) return std::nullopt;
  if (entry->size > kMaxPictureBytes) return std::vector<uint8_t>{};
  return package->ReadEntryAt(entry->index).value_or(std::vector<uint8_t>{});
}

void LauncherConfig::ShowPictureFailure() { ShowStartFailure(kPictureFailure); }

bool LauncherConfig::LoadImage(const std::string& entry_name, Bitmap& image) {
  const std::optional<std::vector<uint8_t>> bytes = ReadPictureEntry(entry_name);
  if (!bytes) return false;
  std::optional<Bitmap> decoded = services_.images.Decode(*bytes);
  if (!decoded) return false;
  image = std::move(*decoded);
  return true;
}

bool LauncherConfig::LoadBackground(const std::string& entry_name,
                                    std::unique_ptr<BackgroundImage>& image) {
  const std::optional<std::vector<uint8_t>> bytes = ReadPictureEntry(entry_name);
  if (!bytes) return false;
  // Bytes that are no picture still give an image, in error state.
  image = std::make_unique<BackgroundImage>();
  image->bitmap = services_.images.Decode(*bytes);
  return true;
}

Bitmap CropBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height) {
  Bitmap result;
  if (width <= 0 || height <= 0 || width > kMaxCropSide || height > kMaxCropSide) return result;
  result.width = width;
  result.height = height;
  result.has_alpha = source.has_alpha;
  result.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const bool readable =
      !source.empty() && source.pixels.size() >=
                             static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
  if (!readable) return result;
  // The part of the rectangle that lies on the source, in 64 bits so that no sum overflows.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, source.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, source.height);
  for (int64_t row = top; row < bottom && left < right; ++row) {
    const auto from = source.pixels.begin() + row * source.width;
    const auto to = result.pixels.begin() + (row - y) * width + (left - x);
    std::copy(from + left, from + right, to);
  }
  return result;
}

int64_t FrameTop(const GamePicEntry& cell, int32_t frame) {
  return int64_t{cell.y} + int64_t{frame} * (int64_t{cell.height} + cell.interval);
}

bool FrameFits(const GamePicEntry& cell, int32_t frame, int32_t sheet_width, int32_t sheet_height) {
  const int64_t top = FrameTop(cell, frame);
  return cell.width > 0 && cell.height > 0 && cell.x >= 0 && top >= 0 &&
         int64_t{cell.x} + cell.width <= sheet_width && top + cell.height <= sheet_height;
}

Bitmap CropFrame(const Bitmap& sheet, const GamePicEntry& cell, int32_t frame) {
  // A top beyond 32 bits lies off any sheet; clamped, it still cuts nothing but transparency.
  const int64_t top = std::clamp<int64_t>(FrameTop(cell, frame), INT32_MIN, INT32_MAX);
  return CropBitmap(sheet, cell.x, static_cast<int32_t>(top), cell.width, cell.height);
}

}  // namespace launcher
