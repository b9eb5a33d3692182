// demo-platform: the demo game platform for the demo and the integration tests.
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "demo_options.h"
#include "demo_server.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "demo-platform: %s\n%s", message.c_str(), demo::kDemoUsage);
  return 2;
}

// Blocks the stop signals in every thread; one watcher thread takes them with sigwait, where
// stopping the server is safe, unlike in a signal handler.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::fputs(demo::kDemoUsage, stdout);
    return 0;
  }
  std::string error;
  const auto options = demo::ParseDemoOptions(words, DEMO_PAGES_DIR, error);
  if (!options) return Fail(error);

  // Whoever reads our first line may close the pipe afterwards.
  signal(SIGPIPE, SIG_IGN);
  const sigset_t stop_signals = BlockStopSignals();

  demo::DemoServer server(*options);
  for (const auto& [path, kind] : options->faults) {
    if (!server.SetFault(path, kind)) return Fail("unknown fault kind " + kind);
  }
  const auto port = server.Bind();
  if (!port) return Fail("cannot listen on 127.0.0.1:" + std::to_string(options->port));
  std::printf("listening on 127.0.0.1:%d\n", *port);
  std::fflush(stdout);

  std::thread watcher([&server, stop_signals] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    server.Stop();
  });
  if (!server.Serve()) {
    // The watcher waits for a signal that will not come; the process ends around it.
    watcher.detach();
    std::fputs("demo-platform: serving failed\n", stderr);
    return 1;
  }
  watcher.join();
  return 0;
}
