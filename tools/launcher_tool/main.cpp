/*
 * Dispatches a command line to one of the tool's commands. The first argument is looked up by
 * exact name in a fixed table, the rest go to that command's function, and its return value
 * becomes the exit status of the process. A missing or unknown name prints the usage lines from
 * the same table instead.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

namespace {

struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(launcher::tool::Arguments);
};

constexpr Command kCommands[] = {
    {"new-skin", "new-skin DIR                   write a complete skin to start from into DIR",
     launcher::tool::RunNewSkin},
    {"pack", "pack CLIENT SKIN -o OUT        append SKIN (folder or .zip) to CLIENT",
     launcher::tool::RunPack},
    {"check", "check OUT                      report every problem of OUT's package",
     launcher::tool::RunCheck},
    {"config", "config OUT                     print the parsed configuration as JSON",
     launcher::tool::RunConfig},
    {"platform", "platform OUT GAME_ADDRESS      make the game window's platform requests",
     launcher::tool::RunPlatform},
    {"update", "update OUT [--install]         run the update check in the working directory",
     launcher::tool::RunUpdate},
    {"keygen", "keygen -o PREFIX               make an update key pair (PREFIX.key, PREFIX.pub)",
     launcher::tool::RunKeygen},
    {"sign", "sign KEY FILE [-o SIG]         sign a new executable for Linux updates",
     launcher::tool::RunSign},
    {"preview",
     "preview OUT -o DIR             draw OUT's windows into PNG files, as the Linux client draws "
     "them",
     launcher::tool::RunPreview},
};

int Usage() {
  std::fputs("usage: launcher-tool COMMAND ...\n", stderr);
  for (const Command& command : kCommands) {
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view name = argv[1];
  // With argc at least 2 the range is valid; `launcher-tool check` alone gives an empty list.
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (command.name == name) return command.run(arguments);
  }
  return Usage();
}
