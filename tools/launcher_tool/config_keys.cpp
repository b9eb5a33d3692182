/*
 * Lists the configuration keys the client reads, taken from the field tables in
 * launcher_config_fields.h. ClientConfigKeys puts the tables, the section counts and the edge
 * image keys together in a fixed order, so its sequence of calls is part of the result.
 */
#include "launcher_tool/config_keys.h"

#include <variant>

#include "package/launcher_config_fields.h"

namespace launcher::tool {
namespace {

const std::string kGlobal = "global";

template <typename Record, typename Fields>
void AddFields(const std::string& section, const Fields& fields, std::vector<ConfigKey>& keys) {
  for (const ConfigField<Record>& field : fields) {
    if (const auto* number = std::get_if<NumberField<Record>>(&field)) {
      keys.push_back({section, number->key, false, 0, std::to_string(number->default_value)});
    } else {
      const auto& text = std::get<TextField<Record>>(field);
      // The limit is one byte less than the buffer: a buffer_size of 64 gives 63.
      keys.push_back({section, text.key, true, text.buffer_size - 1, text.default_value});
    }
  }
}

// Not a text, yet its limit is not 0, which tells a count from an ordinary number.
ConfigKey CountKey(const SectionCount& count) {
  return {kGlobal, count.key, false, static_cast<size_t>(LauncherConfig::kMaxSectionCount), "0"};
}

}  // namespace

std::vector<NumberedSection> NumberedSections() {
  std::vector<NumberedSection> sections;
  // The same section order as at the end of ClientConfigKeys; a new section needs an entry in
  // both.
  for (const SectionCount& count : {kLinkCount, kMenuCount, kPicCount, kGameButtonCount}) {
    sections.push_back({count.section, count.key});
  }
  return sections;
}

std::vector<ConfigKey> ClientConfigKeys() {
  std::vector<ConfigKey> keys;
  keys.push_back({kGlobal, kGameHeaderKey, true, kGameHeaderBuffer - 1, ""});
  keys.push_back(CountKey(kLinkCount));
  AddFields<GlobalSettings>(kGlobal, kGlobalFieldsAfterLinkCount, keys);
  // The key numbers start at 1 and include kEdgeImageCount itself.
  for (int32_t i = 1; i <= kEdgeImageCount; ++i) {
    keys.push_back(
        {kGlobal, kEdgeImageKey + std::to_string(i), false, 0, std::to_string(kEdgeImageDefault)});
  }
  AddFields<GlobalSettings>(kGlobal, kGlobalFieldsAfterEdgeImages, keys);
  keys.push_back(CountKey(kMenuCount));
  AddFields<GlobalSettings>(kGlobal, kGlobalFieldsAfterMenuCount, keys);
  keys.push_back(CountKey(kPicCount));
  keys.push_back(CountKey(kGameButtonCount));
  // Section keys are listed once per kind, under the name without a number, however many sections
  // a file holds.
  AddFields<LinkEntry>(kLinkCount.section, kLinkFields, keys);
  AddFields<MenuEntry>(kMenuCount.section, kMenuFields, keys);
  AddFields<GamePicEntry>(kPicCount.section, kGamePicFields, keys);
  AddFields<GameButtonEntry>(kGameButtonCount.section, kGameButtonFields, keys);
  return keys;
}

}  // namespace launcher::tool
