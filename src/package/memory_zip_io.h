#pragma once

#include <ioapi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace launcher {

// A file in memory for minizip: read-only over borrowed bytes, or growing into a vector. It
// must outlive the archive handle opened on it. Positions never leave the bytes.
class MemoryZipStream {
 public:
  explicit MemoryZipStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  explicit MemoryZipStream(std::vector<uint8_t>& sink) : sink_(&sink) {}
  MemoryZipStream(const MemoryZipStream&) = delete;
  MemoryZipStream& operator=(const MemoryZipStream&) = delete;

  // minizip's file functions bound to this stream.
  zlib_filefunc64_def FileFunctions();

  size_t Read(void* buffer, size_t size);
  size_t Write(const void* buffer, size_t size);
  bool Seek(uint64_t offset, int origin);
  uint64_t Tell() const { return position_; }
  // Whether the last read ended early; minizip takes a short read without an error for zeros.
  bool LastReadFellShort() const { return last_read_short_; }
  void Rewind() { position_ = 0; }

 private:
  std::span<const uint8_t> Bytes() const {
    return sink_ ? std::span<const uint8_t>(*sink_) : bytes_;
  }

  std::span<const uint8_t> bytes_;
  std::vector<uint8_t>* sink_ = nullptr;
  uint64_t position_ = 0;
  bool last_read_short_ = false;
};

}  // namespace launcher
