#include <cstdio>

#include "commands.h"

namespace launcher::tool {

int RunKeygen(Arguments) {
  std::fputs("launcher-tool: this command is not built yet\n", stderr);
  return 2;
}

int RunSign(Arguments) {
  std::fputs("launcher-tool: this command is not built yet\n", stderr);
  return 2;
}
}  // namespace launcher::tool
