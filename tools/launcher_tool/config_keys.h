#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace launcher::tool {

// One key of config/cg.txt as the client reads it.
struct ConfigKey {
  // "global", or the name of a numbered section without its number ("link" for [linkN]).
  std::string section;
  std::string key;
  bool text = false;
  // Text: the most bytes the client keeps. A count: the most sections it reads. Else 0.
  size_t limit = 0;
  // The value the client takes when the key is absent, as it would be written in the file.
  std::string default_value;
};

// The numbered sections, in the order the client reads them: the section's name and the
// [global] key that counts them.
struct NumberedSection {
  std::string section;
  std::string count_key;
};
std::vector<NumberedSection> NumberedSections();

// Every key the client reads: [global] first, then each numbered section's keys, each in the
// client's reading order.
std::vector<ConfigKey> ClientConfigKeys();

}  // namespace launcher::tool
