// The start-up spine's parts on a packed client: what a player waits for before the first
// window. scripts/bench packs the demo client and names it in LAUNCHER_BENCH_CLIENT.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "linux/console_message_boxes.h"
#include "linux/linux_platform.h"
#include "package/executable_layout.h"
#include "package/launcher_config.h"
#include "package/package.h"
#include "support/archive_fixture.h"
#include "support/temp_dir.h"

namespace {

using launcher::BackgroundImage;
using launcher::LauncherConfig;

std::string g_client;

// The Linux services, with messages on stderr: a failing step must not wait for a click.
class BenchPlatform {
 public:
  launcher::platform::Services& services() { return services_; }

 private:
  launcher::platform::linux_backend::LinuxPlatform platform_;
  launcher::platform::linux_backend::ConsoleMessageBoxes console_;
  launcher::platform::Services services_ =
      launcher::platform::WithParts(platform_.services(), console_);
};

BenchPlatform& Platform() {
  static BenchPlatform platform;
  return platform;
}

bool Open(LauncherConfig& config) { return config.OpenPackageAt(g_client); }

bool LoadAndParse(LauncherConfig& config) {
  return config.LoadIni("config/cg.txt") && config.ParseSettings();
}

bool DecodeBackground(LauncherConfig& config) {
  std::unique_ptr<BackgroundImage> background;
  return config.LoadBackground("config/main1.png", background) && background->ok();
}

// Map the executable, find the archive start, open the archive (and unmap at the end).
void BM_OpenPackage(benchmark::State& state) {
  for (auto _ : state) {
    LauncherConfig config(Platform().services());
    if (!Open(config)) state.SkipWithError("the package did not open");
  }
}
BENCHMARK(BM_OpenPackage);

void BM_LoadIniAndParseSettings(benchmark::State& state) {
  LauncherConfig config(Platform().services());
  if (!Open(config)) state.SkipWithError("the package did not open");
  for (auto _ : state) {
    if (!LoadAndParse(config)) state.SkipWithError("config/cg.txt did not load");
  }
}
BENCHMARK(BM_LoadIniAndParseSettings);

// Find, inflate and decode config/main1.png.
void BM_DecodeBackground(benchmark::State& state) {
  LauncherConfig config(Platform().services());
  if (!Open(config)) state.SkipWithError("the package did not open");
  for (auto _ : state) {
    if (!DecodeBackground(config)) state.SkipWithError("the background did not decode");
  }
}
BENCHMARK(BM_DecodeBackground);

// Each pass of the spine and of its floor is a function of its own, out of line, so that an
// instruction count (valgrind --tool=callgrind --toggle-collect=*SpineOnce*) can name it.
[[gnu::noinline]] bool SpineOnce() {
  LauncherConfig config(Platform().services());
  return Open(config) && LoadAndParse(config) && DecodeBackground(config);
}

void BM_StartupSpine(benchmark::State& state) {
  Platform();  // the services are made once per process, before the spine
  for (auto _ : state) {
    if (!SpineOnce()) state.SkipWithError("a start-up step failed");
  }
}
BENCHMARK(BM_StartupSpine);

// One entry as it lies in the archive, found before the clock starts.
struct RawEntry {
  uint16_t method = 0;
  std::span<const uint8_t> data;
  size_t size = 0;  // uncompressed
};

// The client's archive and where its two start-up entries lie in it.
struct RawPackage {
  std::vector<uint8_t> client;
  RawEntry ini;
  RawEntry background;
};

bool FindRaw(std::span<const uint8_t> archive, const char* name, RawEntry& raw) {
  const std::unique_ptr<launcher::Package> package = launcher::Package::Open(archive);
  const std::optional<launcher::EntryInfo> entry =
      package ? package->FindEntry(name) : std::nullopt;
  if (!entry) return false;
  for (const launcher::testing::ZipRecord& record : launcher::testing::ReadZipRecords(archive)) {
    if (record.name != name) continue;
    raw = {record.method, archive.subspan(record.data, record.compressed_size), entry->size};
    return true;
  }
  return false;
}

bool LoadRaw(RawPackage& raw) {
  raw.client = launcher::testing::ReadFileBytes(g_client);
  const std::optional<launcher::ExecutableLayout> layout =
      launcher::FindExecutableLayout(raw.client);
  if (!layout) return false;
  const std::span<const uint8_t> archive = std::span(raw.client).subspan(layout->archive_start);
  return FindRaw(archive, "config/cg.txt", raw.ini) &&
         FindRaw(archive, "config/main1.png", raw.background);
}

// The entry's bytes as zlib alone gives them: copied when stored, raw-inflated when deflated.
std::unique_ptr<uint8_t[]> Inflate(const RawEntry& entry) {
  auto bytes = std::make_unique_for_overwrite<uint8_t[]>(entry.size);
  if (entry.method == 0) {
    std::memcpy(bytes.get(), entry.data.data(), entry.size);
    return bytes;
  }
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return nullptr;
  stream.next_in = const_cast<Bytef*>(entry.data.data());
  stream.avail_in = static_cast<uInt>(entry.data.size());
  stream.next_out = bytes.get();
  stream.avail_out = static_cast<uInt>(entry.size);
  const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&stream);
  return whole ? std::move(bytes) : nullptr;
}

// libpng's own reader straight to 8-bit B, G, R, A: the least a decode of the picture costs.
bool DecodeBgra(const uint8_t* png, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return false;
  image.format = PNG_FORMAT_BGRA;
  auto pixels = std::make_unique_for_overwrite<uint8_t[]>(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
  png_image_free(&image);
  benchmark::DoNotOptimize(pixels.get());
  return read;
}

[[gnu::noinline]] bool BareOnce(const RawPackage& raw) {
  const std::unique_ptr<uint8_t[]> ini = Inflate(raw.ini);
  const std::unique_ptr<uint8_t[]> background = Inflate(raw.background);
  benchmark::DoNotOptimize(ini.get());
  return ini && background && DecodeBgra(background.get(), raw.background.size);
}

// The floor under the spine: the same two entries inflated by zlib from the client's bytes in
// memory and the background decoded by libpng, with no package, settings or checks around them.
void BM_BareZlibAndLibpng(benchmark::State& state) {
  RawPackage raw;
  if (!LoadRaw(raw)) state.SkipWithError("the entries were not found");
  for (auto _ : state) {
    if (!BareOnce(raw)) state.SkipWithError("zlib or libpng failed");
  }
}
BENCHMARK(BM_BareZlibAndLibpng);

}  // namespace

int main(int argc, char** argv) {
  const char* client = std::getenv("LAUNCHER_BENCH_CLIENT");
  if (client == nullptr || *client == '\0') {
    std::fputs("startup_bench: LAUNCHER_BENCH_CLIENT must name a packed client (scripts/bench)\n",
               stderr);
    return 2;
  }
  g_client = client;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
