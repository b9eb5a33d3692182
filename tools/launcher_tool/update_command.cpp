#include <cstdio>

#include "commands.h"

namespace launcher::tool {

int RunUpdate(Arguments) {
  std::fputs("launcher-tool: this command is not built yet\n", stderr);
  return 2;
}

}  // namespace launcher::tool
