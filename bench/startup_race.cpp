// Times the packed client against the WebKitGTK peer from outside both: from the moment the
// program is started to its window on the screen, its first frame and the login page shown,
// taking turns on one X server against one demo platform; then weighs the memory of each (its
// process and the web engine's processes below it) with the login page shown.
// usage: startup_race [RUNS]   (RUNS starts of each, default 10)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_desk.h"
#include "process_memory.h"
#include "startup_probe.h"

namespace {

using launcher::bench::Clock;
using launcher::bench::DemoDesk;
using launcher::bench::StartupMoments;
using launcher::bench::StartupProbe;

constexpr std::chrono::milliseconds kStartLimit{60000};
// WebKit's helper processes of the program just stopped wind down before the next start.
constexpr std::chrono::milliseconds kSettle{1000};
// The page has shown; what its load still had in flight settles before the memory is read.
constexpr std::chrono::milliseconds kBeforeWeighing{1000};

enum Step { kMapped, kFirstFrame, kPageShown, kStepCount };
constexpr const char* kStepNames[kStepCount] = {"window mapped", "first frame", "login page shown"};

struct Contender {
  std::string name;
  std::vector<std::string> argv;
  // One entry a start, in the order of the rounds; nothing for a step not seen in time.
  std::vector<std::optional<double>> milliseconds[kStepCount] = {};
  // PSS in MB of the program's processes with the page shown, one entry a start.
  std::vector<std::optional<double>> pss_mb = {};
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
  std::optional<double> pss_mb;
  if (moments.page_shown) {
    std::this_thread::sleep_for(kBeforeWeighing);
    const std::optional<launcher::bench::Memory> memory =
        launcher::bench::TreeMemoryOf(program->pid());
    if (memory) pss_mb = launcher::bench::Mb(memory->pss_kb);
  }
  launcher::bench::Stop(program);
  contender.pss_mb.push_back(pss_mb);
  const std::optional<double> times[kStepCount] = {Since(start, moments.mapped),
                                                   Since(start, moments.first_frame),
                                                   Since(start, moments.page_shown)};
  std::fprintf(stderr, "  %-20s", contender.name.c_str());
  bool complete = true;
  for (int step = 0; step < kStepCount; ++step) {
    contender.milliseconds[step].push_back(times[step]);
    if (times[step]) {
      std::fprintf(stderr, "  %s %.0f ms", kStepNames[step], *times[step]);
    } else {
      complete = false;
      std::fprintf(stderr, "  %s: not seen", kStepNames[step]);
    }
  }
  if (pss_mb) std::fprintf(stderr, "  PSS %.1f MB", *pss_mb);
  std::fputc('\n', stderr);
  return complete;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<double> Seen(const std::vector<std::optional<double>>& times) {
  std::vector<double> seen;
  for (const std::optional<double>& time : times) {
    if (time) seen.push_back(*time);
  }
  return seen;
}

// The client's figure against the peer's, round by round: the two starts of a round meet the
// same load on a shared machine.
template <typename Compare>
std::vector<double> RoundByRound(const std::vector<std::optional<double>>& client,
                                 const std::vector<std::optional<double>>& peer, Compare compare) {
  std::vector<double> compared;
  for (size_t round = 0; round < client.size() && round < peer.size(); ++round) {
    if (client[round] && peer[round] && *peer[round] > 0) {
      compared.push_back(compare(*client[round], *peer[round]));
    }
  }
  return compared;
}

void PrintCell(const char* format, const std::vector<double>& values) {
  if (values.empty()) {
    std::printf("  %-24s", "-");
    return;
  }
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  char cell[64];
  std::snprintf(cell, sizeof cell, format, Median(values), *low, *high);
  std::printf("  %-24s", cell);
}

void PrintSummary(const Contender& client, const Contender& peer) {
  std::printf("\n%-20s", "median (min-max)");
  for (const char* step : kStepNames) std::printf("  %-24s", step);
  std::printf("\n");
  for (const Contender* contender : {&client, &peer}) {
    std::printf("%-20s", contender->name.c_str());
    for (const std::vector<std::optional<double>>& times : contender->milliseconds) {
      PrintCell("%.0f ms (%.0f-%.0f)", Seen(times));
    }
    std::printf("\n");
  }
  std::printf("%-20s", "client / peer");
  for (int step = 0; step < kStepCount; ++step) {
    PrintCell("%.2f (%.2f-%.2f)", RoundByRound(client.milliseconds[step], peer.milliseconds[step],
                                               std::divides<double>()));
  }
  std::printf("\n\n%-20s  %-24s\n", "median (min-max)", "PSS, login page shown");
  for (const Contender* contender : {&client, &peer}) {
    std::printf("%-20s", contender->name.c_str());
    PrintCell("%.1f MB (%.1f-%.1f)", Seen(contender->pss_mb));
    std::printf("\n");
  }
  std::printf("%-20s", "client - peer");
  PrintCell("%+.1f MB (%+.1f to %+.1f)",
            RoundByRound(client.pss_mb, peer.pss_mb, std::minus<double>()));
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
    PrintSummary(contenders[0], contenders[1]);
    return complete ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_race: %s\n", error.what());
    return 1;
  }
}
