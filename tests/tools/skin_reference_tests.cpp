/*
 * Holds three things together: the client's key list, the skin reference in the documentation, and
 * the parser that reads the reference. The key list is first checked against values written out
 * here, then compared with the reference's rows in both directions, so a key missing on either
 * side fails. The last test feeds the parser a small markdown text, which tells a fault in the
 * parser from one in the document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher_tool/config_keys.h"
#include "launcher_tool/skin_reference.h"
#include "support/temp_dir.h"

namespace launcher::tool {
namespace {

std::string Reference() {
  return testing::ReadFileText(std::string(PROJECT_SOURCE_DIR) + "/" +
                               std::string(kSkinReferencePath));
}

// Matches section and key together, as names such as title and url occur in several sections. The
// pointer leads into `rows`, which must outlive it, and is null when there is no such row.
const ReferenceRow* FindRow(const std::vector<ReferenceRow>& rows, const ConfigKey& key) {
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const ReferenceRow& candidate) {
    return candidate.section == key.section && candidate.key == key.key;
  });
  return row == rows.end() ? nullptr : &*row;
}

// The key list is what the reference is held against, so it must itself be the client's:
// these are the keys, limits and defaults the configuration's documentation gives.
TEST(ClientConfigKeys, HoldTheKeysOfEverySectionWithTheirLimitsAndDefaults) {
  // Order of the fields: section, key, whether it is text, limit, default. A limit of 0 means that
  // there is none. This is a selection; the total at the end of the test covers the rest by
  // number.
  const std::vector<ConfigKey> expected = {
      {"global", "gameheader", true, 63, ""},
      {"global", "linkCount", false, 1000, "0"},
      {"global", "minGameWidth", false, 0, "800"},
      {"global", "minGameHeight", false, 0, "600"},
      {"global", "urlplatform", true, 254, ""},
      {"global", "edgeImage1", false, 0, "9"},
      {"global", "edgeImage8", false, 0, "9"},
      {"global", "titleColor", false, 0, "16777215"},
      {"global", "title", true, 127, ""},
      {"global", "notityTitle", true, 63, ""},
      {"global", "port", false, 0, "80"},
      {"global", "titleHeight", false, 0, "0"},
      {"global", "picCount", false, 1000, "0"},
      {"global", "gameButtonCount", false, 1000, "0"},
      {"link", "url", true, 255, "_blank"},
      {"link", "type", false, 0, "0"},
      {"menu", "title", true, 31, ""},
      {"menu", "shortCut", false, 0, "0"},
      {"gamePic", "interval", false, 0, "0"},
      {"gamebutton", "tips", true, 31, ""},
      {"gamebutton", "url", true, 255, ""},
      {"gamebutton", "color", false, 0, "16777215"},
  };
  const std::vector<ConfigKey> keys = ClientConfigKeys();
  for (const ConfigKey& key : expected) {
    SCOPED_TRACE("[" + key.section + "] " + key.key);
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const ConfigKey& candidate) {
      return candidate.section == key.section && candidate.key == key.key;
    });
    // Fatal, because `found` is dereferenced next.
    ASSERT_NE(found, keys.end());
    EXPECT_EQ(found->text, key.text);
    EXPECT_EQ(found->limit, key.limit);
    EXPECT_EQ(found->default_value, key.default_value);
  }
  // 40 keys of [global] (edgeImage1 .. 8 among them) and updatePublicKey, 6 of a link, 3 of a
  // menu, 6 of a cell and 9 of a game button.
  EXPECT_EQ(keys.size(), 41u + 6 + 3 + 6 + 9);
}

TEST(SkinReference, DescribesEveryKeyTheClientReadsWithItsTypeLimitAndDefault) {
  const std::vector<ReferenceRow> rows = ReferenceKeyRows(Reference());
  for (const ConfigKey& key : ClientConfigKeys()) {
    SCOPED_TRACE("[" + key.section + "] " + key.key);
    // `rows` is a named variable because the returned pointer leads into it.
    const ReferenceRow* row = FindRow(rows, key);
    ASSERT_NE(row, nullptr) << "no row in the key table of [" << key.section << "]";
    EXPECT_EQ(row->type, key.text ? "text" : "number");
    // The key list writes "no limit" as 0 and the reference as an absent value, so 0 is turned
    // into nullopt before comparing.
    EXPECT_EQ(row->limit, key.limit == 0 ? std::nullopt : std::optional<size_t>(key.limit));
    EXPECT_EQ(row->value, key.default_value);
    EXPECT_FALSE(row->what.empty());
    EXPECT_FALSE(row->window.empty());
  }
}

// The other direction of the test above: a row left behind after its key was removed or renamed
// fails here.
TEST(SkinReference, NamesNoKeyTheClientDoesNotRead) {
  const std::vector<ConfigKey> keys = ClientConfigKeys();
  for (const ReferenceRow& row : ReferenceKeyRows(Reference())) {
    const bool read = std::any_of(keys.begin(), keys.end(), [&](const ConfigKey& key) {
      return key.section == row.section && key.key == row.key;
    });
    EXPECT_TRUE(read) << "[" << row.section << "] " << row.key;
  }
}

// check's messages and the reference's own links name sections by their anchors.
TEST(SkinReference, LinksOnlyToAnchorsItHas) {
  const std::string reference = Reference();
  const std::set<std::string> anchors = ReferenceAnchors(reference);
  for (size_t at = reference.find("](#"); at != std::string::npos;
       at = reference.find("](#", at + 1)) {
    // Steps over the three characters "](#", so that "](#sprite-sheet)" yields "sprite-sheet".
    const size_t start = at + 3;
    const std::string anchor = reference.substr(start, reference.find(')', start) - start);
    EXPECT_TRUE(anchors.count(anchor)) << anchor;
  }
}

TEST(SkinReference, ReadsKeyTablesAnchorsAndPlainText) {
  // The `x` row looks like a key row but follows a blank line, which ends the table.
  const std::string markdown =
      "# The Skin: reference\n"
      "## Game buttons\n"
      "| Key of [gamebuttonN] | Type | Limit | Default | What it changes | Window |\n"
      "|---|---|---|---|---|---|\n"
      "| `tips` | text | 31 bytes | empty | The `tooltip`; see [Sprite sheet](#sprite-sheet). | "
      "game |\n"
      "| `color` | number | — | `16777215` (white) | The colour. | game |\n"
      "\n"
      "| `x` | number | — | `0` | Outside any key table. | game |\n";
  const std::vector<ReferenceRow> rows = ReferenceKeyRows(markdown);
  // The heading row, the dashes under it and the `x` row are not counted.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].section, "gamebutton");
  EXPECT_EQ(rows[0].key, "tips");
  EXPECT_EQ(rows[0].type, "text");
  EXPECT_EQ(rows[0].limit, 31u);
  // The word "empty" in the Default column stands for an empty string, not for the text itself.
  EXPECT_EQ(rows[0].value, "");
  EXPECT_EQ(PlainText(rows[0].what), "The tooltip; see Sprite sheet (docs/skin.md#sprite-sheet).");
  EXPECT_EQ(rows[1].key, "color");
  // A dash in the Limit column reads as no limit.
  EXPECT_EQ(rows[1].limit, std::nullopt);
  // Only the code span counts as the default; the remark "(white)" is dropped.
  EXPECT_EQ(rows[1].value, "16777215");
  // Anchors are the headings in lower case with hyphens for spaces and without punctuation, so
  // "The Skin: reference" loses its colon.
  EXPECT_EQ(ReferenceAnchors(markdown),
            (std::set<std::string>{"the-skin-reference", "game-buttons"}));
  // Brackets without a target stay, since section names are written that way. A link to another
  // site keeps just its text, whereas a link within the page gains the document's path, as tested
  // above.
  EXPECT_EQ(PlainText("[gamePicN] cells, [a page](https://example.com/) and `code`"),
            "[gamePicN] cells, a page and code");
}

}  // namespace
}  // namespace launcher::tool
