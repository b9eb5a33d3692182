// Times the packed client against the WebKitGTK peer from outside both: from the moment the
// program is started to its window on the screen, its first frame and the login page shown,
// taking turns on one X server against one demo platform.
// usage: startup_race [RUNS]   (RUNS starts of each, default 10)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_desk.h"
#include "startup_probe.h"

namespace {

using launcher::bench::Clock;
using launcher::bench::DemoDesk;
using launcher::bench::StartupMoments;
using launcher::bench::StartupProbe;

constexpr std::chrono::milliseconds kStartLimit{60000};
// WebKit's helper processes of the program just stopped wind down before the next start.
constexpr std::chrono::milliseconds kSettle{1000};

enum Step { kMapped, kFirstFrame, kPageShown, kStepCount };
constexpr const char* kStepNames[kStepCount] = {"window mapped", "first frame", "login page shown"};

struct Contender {
  std::string name;
  std::vector<std::string> argv;
  std::vector<double> milliseconds[kStepCount] = {};
};

std::optional<double> Since(Clock::time_point start, std::optional<Clock::time_point> moment) {
  if (!moment) return std::nullopt;
  return std::chrono::duration<double, std::milli>(*moment - start).count();
}

// One start of the program; false when a step was not seen in time.
bool Race(DemoDesk& desk, Contender& contender) {
  StartupProbe probe(desk.display().name(), launcher::bench::kLoginButtonRgb);
  const Clock::time_point start = Clock::now();
  auto program = desk.Start(contender.argv);
  const StartupMoments moments = probe.Watch(program->pid(), kStartLimit);
  launcher::bench::Stop(program);
  const std::optional<double> times[kStepCount] = {Since(start, moments.mapped),
                                                   Since(start, moments.first_frame),
                                                   Since(start, moments.page_shown)};
  std::fprintf(stderr, "  %-20s", contender.name.c_str());
  bool complete = true;
  for (int step = 0; step < kStepCount; ++step) {
    if (times[step]) {
      contender.milliseconds[step].push_back(*times[step]);
      std::fprintf(stderr, "  %s %.0f ms", kStepNames[step], *times[step]);
    } else {
      complete = false;
      std::fprintf(stderr, "  %s: not seen", kStepNames[step]);
    }
  }
  std::fputc('\n', stderr);
  return complete;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintSummary(const std::vector<Contender>& contenders) {
  std::printf("\n%-20s", "median (min-max), ms");
  for (const char* step : kStepNames) std::printf("  %-24s", step);
  std::printf("\n");
  for (const Contender& contender : contenders) {
    std::printf("%-20s", contender.name.c_str());
    for (const std::vector<double>& values : contender.milliseconds) {
      if (values.empty()) {
        std::printf("  %-24s", "-");
        continue;
      }
      const auto [low, high] = std::minmax_element(values.begin(), values.end());
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.0f (%.0f-%.0f) n=%zu", Median(values), *low, *high,
                    values.size());
      std::printf("  %-24s", cell);
    }
    std::printf("\n");
  }
  std::printf("%-20s", "ratio of medians");
  for (int step = 0; step < kStepCount; ++step) {
    const std::vector<double>& client = contenders[0].milliseconds[step];
    const std::vector<double>& peer = contenders[1].milliseconds[step];
    if (client.empty() || peer.empty()) {
      std::printf("  %-24s", "-");
      continue;
    }
    char cell[64];
    std::snprintf(cell, sizeof cell, "%.2f", Median(client) / Median(peer));
    std::printf("  %-24s", cell);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  if (argc > 2 || runs < 1) {
    std::fputs("usage: startup_race [RUNS]\n", stderr);
    return 2;
  }
  try {
    DemoDesk desk;
    std::vector<Contender> contenders = {{.name = "launcher (packed)", .argv = {desk.client()}},
                                         {.name = "WebKitGTK peer",
                                          .argv = {WEBKIT_PEER_BINARY, desk.login_page(),
                                                   std::to_string(launcher::bench::kSkinWidth),
                                                   std::to_string(launcher::bench::kSkinHeight)}}};
    std::printf("startup_race: %d starts of each, taking turns, on Xvfb %s with openbox\n", runs,
                desk.display().name().c_str());
    std::fflush(stdout);
    bool complete = true;
    for (int round = 0; round < runs; ++round) {
      std::fprintf(stderr, "round %d\n", round + 1);
      // Each goes first in every other round, so neither always meets a warmer machine.
      for (int turn = 0; turn < 2; ++turn) {
        complete = Race(desk, contenders[static_cast<size_t>((round + turn) % 2)]) && complete;
        std::this_thread::sleep_for(kSettle);
      }
    }
    PrintSummary(contenders);
    return complete ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_race: %s\n", error.what());
    return 1;
  }
}
