/*
 * Builds a throwaway environment for the packed client and runs programs in it. Construction
 * copies the demo skin into a scratch folder, points its settings at the running platform's port
 * and packs the result into one client file. Start then launches a program on the desk's display
 * with fresh home folders, and Stop ends it. The caller owns each process that Start returns.
 */
#include "demo_desk.h"

#include <signal.h>

#include <filesystem>
#include <stdexcept>

#include "support/demo_settings.h"
#include "support/launcher_tool_run.h"

namespace launcher::bench {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kStopLimit{10000};

}  // namespace

// PackClient runs while members are still being built: it uses scratch_ and platform_, so both
// must stay declared before client_ in the class.
DemoDesk::DemoDesk(const DeskOptions& options)
    : display_(options.screen), client_(PackClient(options)) {}

// The demo skin names the demo platform's usual port; this one listens wherever it could.
std::string DemoDesk::PackClient(const DeskOptions& options) {
  // Work on a copy, because the settings file is rewritten below and DEMO_SKIN_DIR must stay as it
  // is.
  const fs::path skin = scratch_.path() / "skin";
  fs::copy(DEMO_SKIN_DIR, skin, fs::copy_options::recursive);
  const fs::path settings = skin / "config" / "cg.txt";
  std::string text =
      testing::WithDemoPlatformPort(testing::ReadFileText(settings), platform_.port());
  if (options.straight_into_game) {
    // The leading newline matches the key only at the start of a line. Without such a line the
    // text stays unchanged.
    const size_t first_url = text.find("\nfirstUrl=");
    if (first_url != std::string::npos) {
      text.insert(
          first_url + std::string("\nfirstUrl=").size(),
          options.first_page.empty() ? game_page() : platform_.base_url() + options.first_page);
    }
  }
  testing::WriteFileText(settings, text);
  const std::string client = scratch_ / "launcher";
  const ::testing::AssertionResult packed = testing::PackLauncher(skin.string(), client);
  if (!packed) throw std::runtime_error(packed.message());
  return client;
}

std::unique_ptr<testing::ChildProcess> DemoDesk::Start(const std::vector<std::string>& argv,
                                                       const std::string& log) {
  // The counter rises before use, so the first start gets home1 and the second home2.
  const fs::path home = scratch_.path() / ("home" + std::to_string(++starts_));
  fs::create_directories(home / "Desktop");
  return std::make_unique<testing::ChildProcess>(
      testing::ChildOptions{.argv = argv,
                            .environment = {{"HOME", home.string()},
                                            {"XDG_CONFIG_HOME", (home / ".config").string()},
                                            {"XDG_CACHE_HOME", (home / ".cache").string()},
                                            {"XDG_DATA_HOME", (home / ".local/share").string()},
                                            {"DISPLAY", display_.name()},
                                            {"NO_AT_BRIDGE", "1"}},
                            .directory = home.string(),
                            .stderr_path = log});
}

// Does nothing for an empty pointer, and leaves the caller's pointer empty afterwards.
void Stop(std::unique_ptr<testing::ChildProcess>& program) {
  if (!program) return;
  kill(program->pid(), SIGTERM);
  program->Wait(kStopLimit);
  program.reset();  // killed outright if it did not end in time
}

}  // namespace launcher::bench
