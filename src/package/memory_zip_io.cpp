/*
 * Lets minizip work on an archive in memory by routing its file callbacks to a MemoryZipStream.
 * FileFunctions passes the object as the opaque pointer, OpenStream returns it as the stream
 * handle, and the other callbacks that use the handle cast it back. Reads, writes and seeks share
 * one position, so a stream serves one open archive at a time.
 */
#include "package/memory_zip_io.h"

#include <algorithm>
#include <cstring>

namespace launcher {
namespace {

MemoryZipStream& StreamOf(voidpf stream) { return *static_cast<MemoryZipStream*>(stream); }

// The file name and mode are ignored; the constructor has already decided between reading and
// writing.
voidpf ZCALLBACK OpenStream(voidpf opaque, const void*, int) {
  StreamOf(opaque).Rewind();
  return opaque;
}

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(StreamOf(stream).Read(buffer, size));
}

uLong ZCALLBACK WriteStream(voidpf, voidpf stream, const void* buffer, uLong size) {
  return static_cast<uLong>(StreamOf(stream).Write(buffer, size));
}

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) { return StreamOf(stream).Tell(); }

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  return StreamOf(stream).Seek(offset, origin) ? 0 : -1;
}

// Nothing to release: the stream object belongs to whoever created it.
int ZCALLBACK CloseStream(voidpf, voidpf) { return 0; }

int ZCALLBACK StreamError(voidpf, voidpf stream) {
  return StreamOf(stream).LastReadFellShort() ? 1 : 0;
}

}  // namespace

zlib_filefunc64_def MemoryZipStream::FileFunctions() {
  return zlib_filefunc64_def{OpenStream, ReadStream,  WriteStream, TellStream,
                             SeekStream, CloseStream, StreamError, this};
}

size_t MemoryZipStream::Read(void* buffer, size_t size) {
  const std::span<const uint8_t> bytes = Bytes();
  // position_ never passes the end, so the subtraction cannot wrap. With 10 bytes and position 8,
  // a read of 4 returns 2 and counts as short.
  const size_t count = std::min<uint64_t>(size, bytes.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes.data() + position_, count);
  position_ += count;
  last_read_short_ = count < size;
  return count;
}

size_t MemoryZipStream::Write(const void* buffer, size_t size) {
  // A read-only stream accepts no bytes, and minizip takes the short count as a write error.
  if (!sink_) return 0;
  const uint64_t end = position_ + size;
  // Grows only past the end, so writing after a seek back overwrites in place: 4 bytes at position
  // 8 of 10 make the size 12.
  if (end > sink_->size()) sink_->resize(end);
  if (size > 0) std::memcpy(sink_->data() + position_, buffer, size);
  position_ = end;
  return size;
}

// A refused seek leaves the position unchanged. From position 4 of 10, moving on by 6 reaches the
// end and is allowed; 7 is not.
bool MemoryZipStream::Seek(uint64_t offset, int origin) {
  const uint64_t size = Bytes().size();
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = position_;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = size;
      break;
    default:
      return false;
  }
  // Offsets are unsigned here, so a target can only lie at or after the base.
  if (offset > size - base) return false;
  position_ = base + offset;
  return true;
}

}  // namespace launcher
