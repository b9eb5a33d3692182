// The publisher's tool on large skins, run as a real process on real files: `check` of a client
// packed with 10,000 small picture entries, and `pack` of a skin of 50 MB of pictures beside
// the disk's own speed (reading the same files and writing as many bytes behind the client).
// Each figure is the median of a few alternating runs.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using launcher::testing::RunLauncherTool;
using launcher::testing::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int kSmallPictures = 10000;
constexpr int kSmallSide = 16;
// 50 pictures of 1 MB of noise each, which deflate cannot shrink.
constexpr int kLargePictures = 50;
constexpr int kLargeSide = 512;
constexpr int kRounds = 5;

void CopyDemoSkin(const fs::path& skin) {
  fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
}

void AddSmallPictures(const fs::path& skin) {
  fs::create_directories(skin / "config/many");
  for (int i = 0; i < kSmallPictures; ++i) {
    const uint32_t colour = 0x000000FFu | (static_cast<uint32_t>(i) << 8);
    launcher::testing::WriteFileBytes(skin / "config/many" / (std::to_string(i) + ".png"),
                                      launcher::testing::SolidPng(kSmallSide, kSmallSide, colour));
  }
}

void AddLargePictures(const fs::path& skin) {
  fs::create_directories(skin / "config/large");
  uint32_t state = 2463534242u;  // xorshift: noise that no compressor shrinks
  std::vector<uint32_t> pixels(static_cast<size_t>(kLargeSide) * kLargeSide);
  for (int i = 0; i < kLargePictures; ++i) {
    for (uint32_t& pixel : pixels) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      pixel = state;
    }
    launcher::testing::WriteFileBytes(skin / "config/large" / (std::to_string(i) + ".png"),
                                      launcher::testing::RgbaPng(kLargeSide, kLargeSide, pixels));
  }
}

uint64_t FolderBytes(const fs::path& folder) {
  uint64_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// Wall time, and the processor time of the tool's processes (user and system): on a shared
// machine the second says what the tool itself costs.
struct Times {
  double wall = 0;
  double tool_cpu = 0;
};

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Times Measure(const std::function<void()>& work) {
  const double cpu = ChildrenCpuSeconds();
  const Clock::time_point start = Clock::now();
  work();
  return {std::chrono::duration<double>(Clock::now() - start).count(), ChildrenCpuSeconds() - cpu};
}

double Median(const std::vector<Times>& runs, double Times::*figure) {
  std::vector<double> values;
  for (const Times& run : runs) values.push_back(run.*figure);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

void Pack(const fs::path& skin, const fs::path& out) {
  const auto result = RunLauncherTool({"pack", LAUNCHER_BINARY, skin.string(), "-o", out.string()});
  Require(result.exit_code == 0, "pack failed: " + result.err);
}

// What the disk does for a pack: read the client and every file of the skin, write them all.
void CopyLikePack(const fs::path& skin, const fs::path& out) {
  std::ofstream sink(out, std::ios::binary | std::ios::trunc);
  const auto append = [&](const fs::path& path) {
    const std::vector<uint8_t> bytes = launcher::testing::ReadFileBytes(path);
    sink.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  append(LAUNCHER_BINARY);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(skin)) {
    if (entry.is_regular_file()) append(entry.path());
  }
  Require(static_cast<bool>(sink.flush()), "cannot write " + out.string());
}

void CheckManyPictures(const TempDir& scratch) {
  const fs::path skin = scratch.path() / "many-skin";
  CopyDemoSkin(skin);
  AddSmallPictures(skin);
  const fs::path client = scratch.path() / "many-client";
  Pack(skin, client);
  std::vector<Times> checks;
  for (int round = 0; round < kRounds; ++round) {
    checks.push_back(Measure([&] {
      const auto result = RunLauncherTool({"check", client.string()});
      Require(result.exit_code == 0, "check found problems: " + result.out);
    }));
  }
  std::printf("check of %d small picture entries: %.3f s wall, %.3f s CPU (medians of %d)\n",
              kSmallPictures, Median(checks, &Times::wall), Median(checks, &Times::tool_cpu),
              kRounds);
}

void PackLargeSkin(const TempDir& scratch) {
  const fs::path skin = scratch.path() / "large-skin";
  CopyDemoSkin(skin);
  AddLargePictures(skin);
  const fs::path out = scratch.path() / "large-client";
  std::vector<Times> packs;
  std::vector<Times> copies;
  for (int round = 0; round < kRounds; ++round) {
    packs.push_back(Measure([&] { Pack(skin, out); }));
    copies.push_back(Measure([&] { CopyLikePack(skin, out); }));
  }
  const double megabytes = static_cast<double>(FolderBytes(skin)) / 1e6;
  const double pack = Median(packs, &Times::wall);
  const double copy = Median(copies, &Times::wall);
  std::printf(
      "pack of a %.1f MB skin: %.3f s wall (%.0f MB/s), %.3f s CPU; reading and writing the same "
      "bytes: %.3f s (%.0f MB/s); pack / copy %.2f (medians of %d, alternating)\n",
      megabytes, pack, megabytes / pack, Median(packs, &Times::tool_cpu), copy, megabytes / copy,
      pack / copy, kRounds);
}

}  // namespace

int main() {
  try {
    TempDir scratch;
    CheckManyPictures(scratch);
    PackLargeSkin(scratch);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "publisher_tool_bench: %s\n", error.what());
    return 1;
  }
}
