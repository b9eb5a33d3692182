/*
 * Builds, wholly in memory for the caller, the byte images that client tests feed in: a minimal
 * executable, a ZIP archive, the two joined, and a one-colour PNG. The joined form is plain
 * concatenation, so the archive starts at the offset where the stub's one section ends. Archives
 * take a detour through a file in a temporary directory, because minizip is given a path here.
 * Failed library calls surface as std::runtime_error.
 */
#include "client_fixture.h"

#include <png.h>
#include <zip.h>

#include <stdexcept>

#include "support/temp_dir.h"

namespace launcher::testing {

namespace {

void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Low half first, so 0x00004550 is stored as the bytes 50 45 00 00.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  Put16(bytes, offset, static_cast<uint16_t>(value));
  Put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ExecutableStub() {
  constexpr size_t kNtHeaders = 0x40;
  // The section table follows the 4-byte signature, the 20-byte file header and the 224-byte
  // optional header: 4 + 20 + 224 = 0xF8.
  constexpr size_t kSectionTable = kNtHeaders + 0xF8;
  constexpr uint32_t kRawData = 0x200;
  constexpr uint32_t kRawSize = 0x100;
  // Raw data at 0x200 plus 0x100 bytes gives a 0x300-byte file, the same end that the section
  // header states below.
  std::vector<uint8_t> bytes(kRawData + kRawSize, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, kNtHeaders);
  Put32(bytes, kNtHeaders, 0x00004550);  // "PE\0\0"
  Put16(bytes, kNtHeaders + 4, 0x14C);   // i386
  Put16(bytes, kNtHeaders + 6, 1);       // one section
  Put16(bytes, kNtHeaders + 20, 224);    // optional header size
  Put16(bytes, kNtHeaders + 24, 0x10B);  // PE32
  Put32(bytes, kSectionTable + 16, kRawSize);
  Put32(bytes, kSectionTable + 20, kRawData);
  return bytes;
}

std::vector<uint8_t> ZipArchive(const ArchiveEntries& entries) {
  TempDir directory;
  const std::string path = directory / "package.zip";
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) throw std::runtime_error("zipOpen64 failed");
  for (const auto& [name, content] : entries) {
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      // The handle must be closed before the throw, since nothing else owns it.
      zipClose(zip, nullptr);
      throw std::runtime_error("could not add " + name);
    }
  }
  // Closing writes the central directory, so the file can be read back only afterwards.
  if (zipClose(zip, nullptr) != ZIP_OK) throw std::runtime_error("zipClose failed");
  return ReadFileBytes(path);
}

std::vector<uint8_t> PackedClient(const ArchiveEntries& entries) {
  std::vector<uint8_t> client = ExecutableStub();
  const std::vector<uint8_t> archive = ZipArchive(entries);
  client.insert(client.end(), archive.begin(), archive.end());
  return client;
}

std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) {
    // Highest byte first gives R, G, B, A in memory, as PNG_FORMAT_RGBA expects: 0x336699CC
    // becomes 33 66 99 CC.
    for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<uint8_t>(rgba >> shift));
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no output memory the call only reports the size needed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("png size query failed");
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("png write failed");
  }
  png.resize(size);
  return png;
}

}  // namespace launcher::testing
