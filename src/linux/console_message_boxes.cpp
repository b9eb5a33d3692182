/*
 * Turns a message box into a line on stderr, flushed at once, and a fixed OK answer.
 */
#include "linux/console_message_boxes.h"

#include <cstdio>
#include <string>

namespace launcher::platform::linux_backend {

void WriteMessageLine(std::string_view text, std::string_view caption) {
  // Put together first, so that the message goes out in one write.
  std::string line(caption);
  line += ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int ConsoleMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned) {
  WriteMessageLine(text, caption);
  return kIdOk;
}

}  // namespace launcher::platform::linux_backend
