#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "launcher_tool/zip_writer.h"
#include "package/executable_layout.h"
#include "package/package.h"
#include "util/whole_file.h"

namespace launcher::tool {
namespace {

namespace fs = std::filesystem;

struct PackRequest {
  fs::path client;
  fs::path skin;
  fs::path out;
};

struct SkinFile {
  std::string name;
  std::vector<uint8_t> contents;
};

// The reason a step failed, for one line on stderr.
using Failure = std::string;

constexpr char kUsage[] = "usage: launcher-tool pack CLIENT SKIN -o OUT\n";

std::optional<PackRequest> ParseArguments(Arguments arguments) {
  std::vector<std::string> positional;
  std::optional<std::string> out;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "-o" && i + 1 < arguments.size() && !out) {
      out = arguments[++i];
    } else {
      positional.push_back(arguments[i]);
    }
  }
  if (positional.size() != 2 || !out || out->empty()) return std::nullopt;
  return PackRequest{positional[0], positional[1], *out};
}

std::optional<std::vector<uint8_t>> ReadFile(const fs::path& path, uint64_t limit,
                                             Failure& failure) {
  std::error_code error;
  const uint64_t size = fs::file_size(path, error);
  if (error) {
    failure = "cannot read " + path.string() + ": " + error.message();
    return std::nullopt;
  }
  if (size > limit) {
    failure = path.string() + " is larger than the client accepts for one entry";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size);
  std::ifstream stream(path, std::ios::binary);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!stream || stream.peek() != std::ifstream::traits_type::eof()) {
    failure = "cannot read " + path.string() + " whole";
    return std::nullopt;
  }
  return bytes;
}

// Every regular file under the folder, named relative to it with forward slashes, in name order.
std::optional<std::vector<SkinFile>> CollectFolder(const fs::path& folder, Failure& failure) {
  std::vector<fs::path> paths;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code entry_error;  // a dangling link is no file of the skin
    if (it->is_regular_file(entry_error)) paths.push_back(it->path());
  }
  if (error) {
    failure = "cannot list " + folder.string() + ": " + error.message();
    return std::nullopt;
  }
  std::vector<SkinFile> files;
  for (const fs::path& path : paths) {
    std::optional<std::vector<uint8_t>> contents = ReadFile(path, Package::kMaxEntrySize, failure);
    if (!contents) return std::nullopt;
    files.push_back({path.lexically_relative(folder).generic_string(), std::move(*contents)});
  }
  std::sort(files.begin(), files.end(),
            [](const SkinFile& a, const SkinFile& b) { return a.name < b.name; });
  return files;
}

// The file entries of a ZIP archive in stored order, under their stored names with forward
// slashes: archivers on Windows may store backslashes, and the client looks entries up by
// "config/..." names.
std::optional<std::vector<SkinFile>> CollectZip(const fs::path& path, Failure& failure) {
  const std::optional<std::vector<uint8_t>> archive = ReadFile(path, UINT64_MAX, failure);
  if (!archive) return std::nullopt;
  const std::unique_ptr<Package> package = Package::Open(*archive);
  if (!package) {
    failure = path.string() + " is neither a folder nor a ZIP archive";
    return std::nullopt;
  }
  const std::vector<std::string> names = package->EntryNames();
  std::vector<SkinFile> files;
  for (size_t index = 0; index < names.size(); ++index) {
    std::string name = names[index];
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.ends_with('/')) continue;
    std::optional<std::vector<uint8_t>> contents =
        package->ReadEntryAt(static_cast<int32_t>(index));
    if (!contents) {
      failure = "cannot read entry " + names[index] + " of " + path.string() +
                " (damaged, or larger than the client accepts)";
      return std::nullopt;
    }
    files.push_back({std::move(name), std::move(*contents)});
  }
  return files;
}

std::optional<std::vector<SkinFile>> CollectSkin(const fs::path& skin, Failure& failure) {
  std::error_code error;
  const fs::file_status status = fs::status(skin, error);
  if (error || !fs::exists(status)) {
    failure = "no skin folder or .zip at " + skin.string();
    return std::nullopt;
  }
  return fs::is_directory(status) ? CollectFolder(skin, failure) : CollectZip(skin, failure);
}

// A picture's pixels are deflated inside its PNG already: deflating them again saves next to
// nothing, and costs the pack its speed and the client a second inflate of every picture.
ZipMethod MethodFor(const std::string& name) {
  return name.ends_with(".png") ? ZipMethod::kStored : ZipMethod::kDeflated;
}

std::optional<std::vector<uint8_t>> BuildArchive(const std::vector<SkinFile>& files,
                                                 Failure& failure) {
  ZipWriter writer;
  for (const SkinFile& file : files) {
    if (!writer.Add(file.name, file.contents, MethodFor(file.name))) {
      failure = "cannot add " + file.name + " to the package";
      return std::nullopt;
    }
  }
  std::optional<std::vector<uint8_t>> archive = writer.Finish();
  if (!archive) failure = "cannot finish the package";
  return archive;
}

// A failure never leaves half a client behind.
bool WriteClient(const PackRequest& request, std::span<const uint8_t> executable,
                 std::span<const uint8_t> archive, Failure& failure) {
  std::error_code error;
  const fs::perms mode = fs::status(request.client, error).permissions();
  if (!error && ReplaceWholeFile(request.out, {executable, archive}, mode, error)) return true;
  failure = "cannot write " + request.out.string() + (error ? ": " + error.message() : "");
  return false;
}

int Fail(const Failure& failure) {
  std::fprintf(stderr, "launcher-tool pack: %s\n", failure.c_str());
  return 1;
}

}  // namespace

int RunPack(Arguments arguments) {
  const std::optional<PackRequest> request = ParseArguments(arguments);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Failure failure;
  const std::optional<std::vector<uint8_t>> client = ReadFile(request->client, UINT64_MAX, failure);
  if (!client) return Fail(failure);
  // An already packed client keeps only the executable: its old package is replaced.
  const std::optional<ExecutableLayout> layout = FindExecutableLayout(*client);
  if (!layout) {
    return Fail(request->client.string() +
                " is not an executable whose end can be found (its PE or ELF headers do not "
                "fit the file)");
  }
  // The signature covers the package too: packing a signed client would void it, and an
  // unsigned Windows client refuses every update.
  if (layout->certificate_table != 0) {
    return Fail(request->client.string() +
                " is signed (it carries an Authenticode certificate table): packing would break "
                "its signature. Pack the unsigned client first, then sign the packed one");
  }
  const std::optional<std::vector<SkinFile>> files = CollectSkin(request->skin, failure);
  if (!files) return Fail(failure);
  // An archive of no entries is its end record alone, which the client cannot open.
  if (files->empty()) return Fail(request->skin.string() + " holds no files to pack");
  const std::optional<std::vector<uint8_t>> archive = BuildArchive(*files, failure);
  if (!archive) return Fail(failure);
  const std::span<const uint8_t> executable(client->data(), layout->archive_start);
  if (!WriteClient(*request, executable, *archive, failure)) return Fail(failure);
  const bool replaced = layout->archive_start < client->size();
  std::printf(
      "packed %zu entries into %s (%s executable of %llu bytes, package %s)\n", files->size(),
      request->out.string().c_str(), std::string(FormatName(layout->format)).c_str(),
      static_cast<unsigned long long>(layout->archive_start), replaced ? "replaced" : "appended");
  return 0;
}

}  // namespace launcher::tool
