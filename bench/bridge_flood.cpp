// A page flooding the bridge: the packed demo client opens the game window at once on the demo
// platform's flood page (demo/pages/hostile/flood.html), which calls one member of
// window.external 10,000 times a second. The client's memory (RSS and PSS of its own process,
// from /proc/PID/smaps_rollup) is sampled every second for the given time; a table shows it
// every five seconds for the first minute and every minute after it, then the start, the highest
// and the end, with the calls the page made, and the growth after the first minute (the soak:
// FLOOD_RATE=10, 600 s).
// usage: bridge_flood [SECONDS] [CALL...]
//   CALL: a JsCallClient code (6: the title) or getGsName, getNewMsg, Ro360Zedo; default 6 and 3
//   (a code that does nothing), 60 seconds each. FLOOD_RATE sets the calls a second.
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_desk.h"
#include "process_memory.h"

namespace {

using launcher::bench::DemoDesk;
using launcher::bench::Mb;
using launcher::bench::Memory;
using launcher::bench::MemoryOf;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kLimit{60000};
constexpr auto kSampleStep = std::chrono::seconds(1);
constexpr int kRowEvery = 5;
constexpr int kLongRowEvery = 60;
constexpr int kSettledSecond = 60;
constexpr int kDefaultRate = 10000;

// The calls the flood page reported having made by now.
long CallsMade(const DemoDesk& desk) {
  long made = 0;
  for (const Json::Value& report : desk.platform().Reports()) {
    if (report["event"] == "flood") made = std::max(made, std::stol(report["made"].asString()));
  }
  return made;
}

bool Flooding(const DemoDesk& desk) {
  return launcher::testing::WaitFor([&] { return CallsMade(desk) > 0; }, kLimit);
}

int FloodRate() {
  const char* rate = std::getenv("FLOOD_RATE");
  return rate != nullptr ? std::stoi(rate) : kDefaultRate;
}

bool Measure(const std::string& call, int seconds) {
  DemoDesk desk(
      {.straight_into_game = true,
       .first_page = "/hostile/flood.html?call=" + call + "&rate=" + std::to_string(FloodRate())});
  std::unique_ptr<launcher::testing::ChildProcess> client = desk.Start({desk.client()});
  if (desk.display().FindByRole("game", kLimit) == 0 || !Flooding(desk)) {
    std::fprintf(stderr, "%s: the game window or its flood did not start\n", call.c_str());
    launcher::bench::Stop(client);
    return false;
  }
  std::printf("\n%s at %d calls a second\n%6s %10s %10s %12s\n", call.c_str(), FloodRate(), "s",
              "RSS MB", "PSS MB", "calls made");
  std::optional<Memory> start = MemoryOf(client->pid());
  Memory highest = start.value_or(Memory{});
  Memory last = highest;
  std::optional<Memory> settled;
  const Clock::time_point began = Clock::now();
  for (int second = 0; second <= seconds && start; ++second) {
    std::this_thread::sleep_until(began + second * kSampleStep);
    const std::optional<Memory> now = MemoryOf(client->pid());
    if (!now) {
      std::printf("the client ended after %d s\n", second);
      break;
    }
    last = *now;
    highest.rss_kb = std::max(highest.rss_kb, now->rss_kb);
    highest.pss_kb = std::max(highest.pss_kb, now->pss_kb);
    if (second == kSettledSecond) settled = now;
    if (second % (second <= kSettledSecond ? kRowEvery : kLongRowEvery) == 0) {
      std::printf("%6d %10.1f %10.1f %12ld\n", second, Mb(now->rss_kb), Mb(now->pss_kb),
                  CallsMade(desk));
      std::fflush(stdout);
    }
  }
  const long made = CallsMade(desk);
  launcher::bench::Stop(client);
  if (!start) return false;
  std::printf(
      "RSS start %.1f MB, highest %.1f MB (+%.1f), end %.1f MB (+%.1f); PSS start %.1f MB, "
      "highest %.1f MB (+%.1f); %ld calls made\n",
      Mb(start->rss_kb), Mb(highest.rss_kb), Mb(highest.rss_kb - start->rss_kb), Mb(last.rss_kb),
      Mb(last.rss_kb - start->rss_kb), Mb(start->pss_kb), Mb(highest.pss_kb),
      Mb(highest.pss_kb - start->pss_kb), made);
  if (settled) {
    std::printf(
        "after the first minute: RSS %.1f MB to %.1f MB (%+.1f), PSS %.1f MB to %.1f MB (%+.1f)\n",
        Mb(settled->rss_kb), Mb(last.rss_kb), Mb(last.rss_kb - settled->rss_kb),
        Mb(settled->pss_kb), Mb(last.pss_kb), Mb(last.pss_kb - settled->pss_kb));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int seconds = argc > 1 ? std::stoi(argv[1]) : 60;
    std::vector<std::string> calls(argv + std::min(argc, 2), argv + argc);
    if (calls.empty()) calls = {"6", "3"};
    bool all = true;
    for (const std::string& call : calls) all = Measure(call, seconds) && all;
    return all ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bridge_flood: %s\n", error.what());
    return 1;
  }
}
