/*
 * Writes the text of a new skin's settings file by merging three sources: the client's list of
 * keys, the values in the given settings and the descriptions in the reference. StarterWriter
 * loads the settings and indexes the reference rows by section and key, then Text emits the global
 * section and as many numbered sections as the settings count.
 */
#include "launcher_tool/starter_skin.h"

// As the client reads it: UTF-8 kept as bytes, names compared without regard to ASCII case.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <map>
#include <utility>

#include "launcher_tool/config_keys.h"
#include "launcher_tool/skin_reference.h"
#include "util/leading_int.h"

namespace launcher::tool {
namespace {

constexpr std::string_view kHeader =
    "; config/cg.txt of a skin made by launcher-tool new-skin: the demo skin, with every key the\n"
    "; client reads written out. The line above a key says what it changes, its type and its\n"
    "; default, the value the client takes when the key is absent. The reference, docs/skin.md,\n"
    "; explains each key, the sprite sheet and the pictures.\n"
    ";\n"
    "; Text is UTF-8 (GBK is read too). Comments stand on lines of their own: a semicolon behind\n"
    "; a value is part of the value.\n";

using RowsByKey = std::map<std::pair<std::string, std::string>, ReferenceRow>;

// Gives, for example, "(text, at most 100 bytes; default empty)" or "(number; default 0)".
std::string Facts(const ConfigKey& key) {
  std::string facts = key.text ? "text, at most " + std::to_string(key.limit) + " bytes" : "number";
  facts += "; default ";
  facts += key.default_value.empty() ? std::string("empty") : key.default_value;
  return "(" + facts + ")";
}

std::string Comment(const ConfigKey& key, const RowsByKey& rows) {
  // A key without a row in the reference still gets a comment, made of its facts alone.
  const auto row = rows.find({key.section, key.key});
  const std::string what = row == rows.end() ? std::string() : PlainText(row->second.what) + " ";
  return "; " + what + Facts(key) + "\n";
}

class StarterWriter {
 public:
  StarterWriter(std::string_view settings, std::string_view reference) {
    settings_.LoadData(settings.data(), settings.size());
    for (ReferenceRow& row : ReferenceKeyRows(reference)) {
      // The pair copies section and key before the row is moved into the map. If the reference
      // repeats a key, its first row stays.
      rows_.emplace(std::make_pair(row.section, row.key), std::move(row));
    }
  }

  std::string Text() {
    text_ = kHeader;
    text_ += "\n";
    WriteSection("global", "global", true);
    for (const NumberedSection& numbered : NumberedSections()) {
      // A count that is absent reads as 0, and a count of zero or less writes no section of that
      // kind.
      const int32_t count = ParseLeadingInt(Value("global", numbered.count_key, "0"));
      for (int32_t n = 1; n <= count; ++n) {
        text_ += "\n";
        WriteSection(numbered.section, numbered.section + std::to_string(n), n == 1);
      }
    }
    return std::move(text_);
  }

 private:
  std::string Value(const std::string& section, const std::string& key,
                    const std::string& default_value) const {
    // The null default tells an absent key from an empty one: "key=" keeps its empty value, and
    // only a missing key takes the default.
    const char* value = settings_.GetValue(section.c_str(), key.c_str(), nullptr);
    return value != nullptr ? value : default_value;
  }

  void WriteSection(const std::string& kind, const std::string& name, bool commented) {
    text_ += "[" + name + "]\n";
    for (const ConfigKey& key : keys_) {
      // kind selects the keys, such as "link", while name is the section read and written, such as
      // "link2".
      if (key.section != kind) continue;
      if (commented) text_ += "\n" + Comment(key, rows_);
      text_ += key.key + "=" + Value(name, key.key, key.default_value) + "\n";
    }
  }

  CSimpleIniA settings_{false, false, false};
  RowsByKey rows_;
  const std::vector<ConfigKey> keys_ = ClientConfigKeys();
  std::string text_;
};

}  // namespace

std::string StarterConfigText(std::string_view settings, std::string_view reference) {
  return StarterWriter(settings, reference).Text();
}

}  // namespace launcher::tool
