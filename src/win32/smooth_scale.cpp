/*
 * Resamples part of a picture to a new size. The source rectangle is first cut to the picture;
 * then, for each output pixel, one sample per axis picks two neighbouring columns and two rows,
 * and the four pixels where they cross are blended by their distance and alpha. Pixels are
 * produced row by row from the top, the order in which they are appended.
 */
#include "win32/smooth_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace launcher::platform::win32_backend {

namespace {

// Where the centre of output pixel `index` falls between two source pixels of the span.
struct Sample {
  int32_t first = 0;
  int32_t second = 0;
  double weight = 0;  // of the second
};

Sample SampleAt(int32_t index, int32_t output_length, int32_t begin, int32_t length) {
  // Pixel centres lie at half positions, hence the two halves. From 4 pixels to 2, output 0 falls
  // at 0.5 * 4 / 2 - 0.5 = 0.5, midway between sources 0 and 1. From 2 to 4 it falls at -0.25,
  // which the clamp moves to 0.
  const double centre = (index + 0.5) * length / output_length - 0.5;
  const double clamped = std::clamp(centre, 0.0, static_cast<double>(length - 1));
  const auto first = static_cast<int32_t>(std::floor(clamped));
  // On the last pixel both indices are equal, so nothing outside the span is read.
  const int32_t second = std::min(first + 1, length - 1);
  return {begin + first, begin + second, clamped - first};
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

uint32_t Blend(const std::array<uint32_t, 4>& pixels, const std::array<double, 4>& weights,
               bool has_alpha) {
  double alpha = 0;
  std::array<double, 3> colour = {};
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Colour counts by alpha as well as distance. Half opaque red and half fully transparent give
    // alpha 127.5, rounded to 128, while red stays 127.5 * 255 / 127.5 = 255.
    const double coverage = weights[i] * (has_alpha ? Channel(pixels[i], 24) : 255);
    alpha += coverage;
    for (size_t c = 0; c < colour.size(); ++c) {
      colour[c] += coverage * Channel(pixels[i], static_cast<int>(c) * 8);
    }
  }
  // Nothing visible contributes, and the division below would be by zero.
  if (alpha <= 0) return 0;
  uint32_t pixel = static_cast<uint32_t>(std::lround(alpha)) << 24;
  for (size_t c = 0; c < colour.size(); ++c) {
    const auto value = static_cast<uint32_t>(std::clamp(std::lround(colour[c] / alpha), 0L, 255L));
    pixel |= value << (c * 8);
  }
  return pixel;
}

}  // namespace

Bitmap SmoothlyScaled(const Bitmap& picture, const Rect& source, Size size) {
  const Rect inside = {std::max(source.left, 0), std::max(source.top, 0),
                       std::min(source.right, picture.width),
                       std::min(source.bottom, picture.height)};
  Bitmap scaled;
  // Checked before any pixel is read, as the buffer must hold width times height pixels.
  if (picture.empty() || inside.Empty() || size.width <= 0 || size.height <= 0 ||
      picture.pixels.size() <
          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return scaled;
  }
  scaled.width = size.width;
  scaled.height = size.height;
  scaled.has_alpha = picture.has_alpha;
  scaled.pixels.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  for (int32_t y = 0; y < size.height; ++y) {
    const Sample row = SampleAt(y, size.height, inside.top, inside.Height());
    for (int32_t x = 0; x < size.width; ++x) {
      const Sample column = SampleAt(x, size.width, inside.left, inside.Width());
      const std::array<uint32_t, 4> pixels = {
          picture.At(column.first, row.first), picture.At(column.second, row.first),
          picture.At(column.first, row.second), picture.At(column.second, row.second)};
      const std::array<double, 4> weights = {
          (1 - column.weight) * (1 - row.weight), column.weight * (1 - row.weight),
          (1 - column.weight) * row.weight, column.weight * row.weight};
      scaled.pixels.push_back(Blend(pixels, weights, picture.has_alpha));
    }
  }
  return scaled;
}

}  // namespace launcher::platform::win32_backend
