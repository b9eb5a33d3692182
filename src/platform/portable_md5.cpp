/*
 * Computes an MD5 digest in one call, with no system library. Digest feeds the whole 64-byte
 * blocks of the input straight to an Md5State, then pads what is left into one or two more blocks
 * and absorbs those. Each block changes the four state words the next one starts from, so blocks
 * must go in order, and the result is read only after the padding.
 */
#include "platform/portable_md5.h"

#include <algorithm>
#include <bit>

namespace launcher::platform {
namespace {

constexpr size_t kBlockSize = 64;
constexpr size_t kLengthOffset = kBlockSize - 8;

// Per-step shift amounts of the four rounds, four per round.
constexpr uint32_t kShifts[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32), as the RFC tabulates it.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Assembled byte by byte, so the result depends neither on the host's byte order nor on the
// pointer's alignment.
uint32_t LoadLittleEndian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

// Lowest byte first; count is 4 for a state word and 8 for the message length.
void StoreLittleEndian(uint64_t value, uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

class Md5State {
 public:
  void Absorb(const uint8_t* block) {
    uint32_t words[16];
    for (size_t i = 0; i < 16; ++i) words[i] = LoadLittleEndian(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (uint32_t step = 0; step < 64; ++step) {
      const uint32_t round = step / 16;
      uint32_t mixed = 0;
      uint32_t word = 0;
      switch (round) {
        case 0:
          mixed = (b & c) | (~b & d);
          word = step;
          break;
        case 1:
          mixed = (d & b) | (~d & c);
          // Each round reads all 16 words in its own order, the index being reduced modulo 16
          // below: step 17 gives 86, which is word 6.
          word = 5 * step + 1;
          break;
        case 2:
          mixed = b ^ c ^ d;
          word = 3 * step + 5;
          break;
        default:
          mixed = c ^ (b | ~d);
          word = 7 * step;
          break;
      }
      // Unsigned arithmetic wraps modulo 2^32, as MD5 requires.
      const uint32_t sum = a + mixed + kSines[step] + words[word % 16];
      a = d;
      d = c;
      c = b;
      // b still holds its old value here, which c has just received.
      b += std::rotl(sum, static_cast<int>(kShifts[round][step % 4]));
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<uint8_t, 16> Result() const {
    std::array<uint8_t, 16> digest{};
    for (size_t i = 0; i < 4; ++i) StoreLittleEndian(state_[i], digest.data() + 4 * i, 4);
    return digest;
  }

 private:
  uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
};

}  // namespace

std::array<uint8_t, 16> PortableMd5::Digest(std::span<const uint8_t> bytes) {
  Md5State state;
  // Taken before the loop below shrinks the span.
  const uint64_t bit_length = uint64_t{bytes.size()} * 8;
  while (bytes.size() >= kBlockSize) {
    state.Absorb(bytes.data());
    bytes = bytes.subspan(kBlockSize);
  }
  // The tail, a one bit, zeros up to 8 bytes before a block's end, and the length in bits.
  uint8_t tail[2 * kBlockSize] = {};
  std::copy(bytes.begin(), bytes.end(), tail);
  // At most 63 bytes remain, so the marker always fits the first block.
  tail[bytes.size()] = 0x80;
  // The marker and the length need 9 bytes: 55 left-over bytes fill one block exactly, while 56
  // push the length into a second. Empty input still absorbs one block.
  const size_t tail_size = bytes.size() < kLengthOffset ? kBlockSize : 2 * kBlockSize;
  StoreLittleEndian(bit_length, tail + tail_size - 8, 8);
  for (size_t offset = 0; offset < tail_size; offset += kBlockSize) state.Absorb(tail + offset);
  return state.Result();
}

}  // namespace launcher::platform
