// The start-up spine's parts on a packed client: what a player waits for before the first
// window. scripts/bench packs the demo client and names it in LAUNCHER_BENCH_CLIENT.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "linux/console_message_boxes.h"
#include "linux/linux_platform.h"
#include "package/launcher_config.h"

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

void BM_StartupSpine(benchmark::State& state) {
  for (auto _ : state) {
    LauncherConfig config(Platform().services());
    if (!Open(config) || !LoadAndParse(config) || !DecodeBackground(config)) {
      state.SkipWithError("a start-up step failed");
    }
  }
}
BENCHMARK(BM_StartupSpine);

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
