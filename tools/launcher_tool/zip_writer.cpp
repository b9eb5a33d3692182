/*
 * Drives minizip through file callbacks that write to a byte vector instead of a disk file. An
 * entry is opened, fed and closed within one Add, and the first failure sticks, so later Adds are
 * refused and Finish yields nothing. Finish comes last, since closing the archive writes its
 * central directory.
 */
#include "launcher_tool/zip_writer.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "package/memory_zip_io.h"

namespace launcher {
namespace {

// ZIP keeps a name's length in 16 bits, so 65535 bytes is the limit.
constexpr size_t kLongestName = 0xFFFF;
// minizip takes the length as unsigned, so 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB.
constexpr size_t kLargestWrite = size_t{1} << 30;

}  // namespace

struct ZipWriter::State {
  State() : stream(archive) {
    zlib_filefunc64_def functions = stream.FileFunctions();
    zip = zipOpen2_64("package", APPEND_STATUS_CREATE, nullptr, &functions);
    failed = zip == nullptr;
  }
  ~State() {
    if (zip) zipClose(zip, nullptr);
  }

  bool WriteEntry(std::string_view name, std::span<const uint8_t> contents, ZipMethod method);

  // Declared ahead of stream, which is constructed from it.
  std::vector<uint8_t> archive;
  MemoryZipStream stream;
  zipFile zip = nullptr;
  bool failed = false;
};

bool ZipWriter::State::WriteEntry(std::string_view name, std::span<const uint8_t> contents,
                                  ZipMethod method) {
  // minizip needs a terminated string, and would cut the name at an embedded zero byte; Add
  // rejects those first.
  const std::string stored_name(name);
  // A fixed date keeps packed output reproducible.
  const zip_fileinfo file_info{{0, 0, 0, 1, 0, 1980}, 0, 0, 0};
  const bool deflate = method == ZipMethod::kDeflated;
  if (zipOpenNewFileInZip64(zip, stored_name.c_str(), &file_info, nullptr, 0, nullptr, 0, nullptr,
                            deflate ? Z_DEFLATED : 0, deflate ? Z_BEST_COMPRESSION : 0,
                            0) != ZIP_OK) {
    return false;
  }
  bool written = true;
  while (written && !contents.empty()) {
    const size_t chunk = std::min(contents.size(), kLargestWrite);
    written = zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(chunk)) == ZIP_OK;
    contents = contents.subspan(chunk);
  }
  // The close is called first, so the entry is closed even after a failed write.
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

ZipWriter::ZipWriter() : state_(std::make_unique<State>()) {}

ZipWriter::~ZipWriter() = default;

bool ZipWriter::Add(std::string_view name, std::span<const uint8_t> contents, ZipMethod method) {
  if (state_->failed) return false;
  state_->failed = name.size() > kLongestName || name.find('\0') != std::string_view::npos ||
                   !state_->WriteEntry(name, contents, method);
  return !state_->failed;
}

std::optional<std::vector<uint8_t>> ZipWriter::Finish() {
  if (!state_->zip) return std::nullopt;
  const bool closed = zipClose(state_->zip, nullptr) == ZIP_OK;
  // Keeps the destructor from closing the handle again, and makes a second Finish return nothing.
  state_->zip = nullptr;
  if (!closed || state_->failed) return std::nullopt;
  return std::move(state_->archive);
}

}  // namespace launcher
