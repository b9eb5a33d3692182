/*
 * Checks how a launcher client finds the package appended to its executable, loads cg.txt from it
 * and turns the text into settings, links, menus, pictures and buttons. The parse tests hand a
 * text to FakeClient::Parse, which runs all the steps, and then read the config through its
 * getters. The start-up tests call OpenPackage and LoadIni one by one, since loading needs an open
 * package, and compare the message boxes the fake platform recorded. Each test, and each case of a
 * table, builds its own FakeClient, so neither settings nor messages carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "fake_client.h"
#include "support/packed_client.h"

namespace launcher {
namespace {

using testing::FakeClient;
using testing::TextBytes;
using Shown = platform::fake::FakeMessageBoxes::Shown;

// `times` counts copies, not bytes: Repeat("游", 80) is 240 bytes of UTF-8, as the character takes
// three. Zero or less gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// linkCount is the one key parsing cannot do without. The text ends inside [global] just after a
// line break, so a case can append further global keys directly or open a new section.
const std::string kMinimal = "[global]\nlinkCount=1\n";

// `expect` also runs when `parses` is false, so a failing case can state what had already been
// read when parsing gave up.
struct ParseCase {
  const char* name;
  std::string cg_text;
  bool parses;
  std::function<void(const LauncherConfig&)> expect;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The checks capture nothing and depend only on the config passed to them.
const std::vector<ParseCase>& ParseCases() {
  static const std::vector<ParseCase> cases = {
      {"every default", kMinimal, true,
       [](const LauncherConfig& c) {
         const GlobalSettings& s = c.GetSettings();
         EXPECT_EQ(s.minGameWidth, 800);
         EXPECT_EQ(s.minGameHeight, 600);
         EXPECT_EQ(s.port, 80);
         // Tells the default port from one the text sets, which the number alone could not do for
         // "port=80".
         EXPECT_FALSE(s.portGiven);
         // 16777215 is 0xFFFFFF, all three colour channels at their highest.
         EXPECT_EQ(s.titleColor, 16777215);
         EXPECT_EQ(s.loginCenterColor, 16777215);
         EXPECT_EQ(s.title, "");
         EXPECT_EQ(s.sign, "");
         EXPECT_EQ(s.updatePublicKey, "");
         EXPECT_EQ(c.GetGameHeader(), "");
         // Eight values, each 9 unless its own edgeImage key replaces it.
         EXPECT_EQ(c.GetEdgeImages(), std::vector<int32_t>(8, 9));
         // linkCount alone decides the number of entries: there is no [link1] section here, yet
         // one link exists and holds the defaults.
         ASSERT_EQ(c.GetLinks().size(), 1u);
         EXPECT_EQ(c.GetLinks()[0].url, "_blank");
         EXPECT_TRUE(c.GetMenus().empty());
         EXPECT_TRUE(c.GetGamePics().empty());
         EXPECT_TRUE(c.GetGameButtons().empty());
         EXPECT_TRUE(c.GetOversizedValues().empty());
       }},
      {"present but empty minGameWidth reads 0", kMinimal + "minGameWidth=\n", true,
       [](const LauncherConfig& c) { EXPECT_EQ(c.GetSettings().minGameWidth, 0); }},
      {"linkCount 0 fails", "[global]\nlinkCount=0\ntitle=t\nminGameWidth=1\n", false,
       [](const LauncherConfig& c) { EXPECT_TRUE(c.GetLinks().empty()); }},
      {"missing linkCount fails although the rest is read", "[global]\ntitle=t\npicCount=2\n",
       false,
       [](const LauncherConfig& c) {
         // Parsing fails only after the global text has been stored, so the title is there, but
         // before the picture table is filled, so picCount=2 leaves no entries.
         EXPECT_EQ(c.GetSettings().title, "t");
         EXPECT_TRUE(c.GetGamePics().empty());
       }},
      {"a missing link section gives defaults",
       "[global]\nlinkCount=3\n[link1]\nurl=a\ntype=1\n[link3]\nurl=c\nx=7\n", true,
       [](const LauncherConfig& c) {
         // Section numbers start at 1 and indexes at 0, so [link3] lands at index 2. The gap left
         // by [link2] keeps its place with default values instead of moving later links up.
         ASSERT_EQ(c.GetLinks().size(), 3u);
         EXPECT_EQ(c.GetLinks()[1].url, "_blank");
         EXPECT_EQ(c.GetLinks()[1].x, 0);
         EXPECT_EQ(c.GetLinks()[1].type, 0);
         EXPECT_EQ(c.GetLinks()[2].url, "c");
         EXPECT_EQ(c.GetLinks()[2].x, 7);
       }},
      {"blanks around the equals sign and after a value",
       "[global]\nlinkCount=1\npicCount = 18\n[link1]\ntype=1    \n", true,
       [](const LauncherConfig& c) {
         // The blank before the equals sign is not part of the key, or picCount would count as
         // absent and the table would be empty. The 18 entries need no [gamePic] sections of their
         // own.
         EXPECT_EQ(c.GetGamePics().size(), 18u);
         EXPECT_EQ(c.GetLinks()[0].type, 1);
       }},
      {"section and key names match without regard to case",
       "[GLOBAL]\nLINKCOUNT=1\ngameButtonCount=2\n[GAMEBUTTON2]\nX=5\nTitle=b\n", true,
       [](const LauncherConfig& c) {
         // Stops the case if the table is too short, as the lines below index into it.
         ASSERT_EQ(c.GetGameButtons().size(), 2u);
         EXPECT_EQ(c.GetGameButtons()[1].x, 5);
         EXPECT_EQ(c.GetGameButtons()[1].title, "b");
       }},
      {"a semicolon after a value belongs to it", kMinimal + "[link1]\ntype=5 ;note\nurl=5 ;note\n",
       true,
       [](const LauncherConfig& c) {
         // There are no trailing comments. The number comes out as 5 because reading stops at the
         // blank, while the same seven bytes read as text stay whole.
         EXPECT_EQ(c.GetLinks()[0].type, 5);
         EXPECT_EQ(c.GetLinks()[0].url, "5 ;note");
       }},
      {"a button title of 40 bytes keeps 31",
       kMinimal + "gameButtonCount=1\n[gamebutton1]\ntitle=" + Repeat("a", 40) + "\n", true,
       [](const LauncherConfig& c) {
         // The value is shortened, not refused: parsing still succeeds, and the record below keeps
         // the length found (40) next to the length allowed (31), so the loss can be reported.
         EXPECT_EQ(c.GetGameButtons()[0].title, Repeat("a", 31));
         ASSERT_EQ(c.GetOversizedValues().size(), 1u);
         const OversizedValue& cut = c.GetOversizedValues()[0];
         EXPECT_EQ(cut.section, "gamebutton1");
         EXPECT_EQ(cut.key, "title");
         EXPECT_EQ(cut.bytes, 40u);
         EXPECT_EQ(cut.limit, 31u);
       }},
      // The limits count the bytes of GBK, the packages' code page: two a Chinese character.
      {"UTF-8 is cut at a character boundary",
       kMinimal + "title=" + Repeat("游", 80) + "\nsign=" + Repeat("s", 300) + "\n", true,
       [](const LauncherConfig& c) {
         // A 64th character would need 128 bytes, one more than the limit, and half a character is
         // never kept, so one byte stays unused.
         EXPECT_EQ(c.GetSettings().title, Repeat("游", 63));  // 126 of 127 bytes
         EXPECT_EQ(c.GetSettings().sign.size(), 254u);
         ASSERT_EQ(c.GetOversizedValues().size(), 2u);
         // The text has title before sign, but the records follow the order in which the client
         // reads its keys.
         EXPECT_EQ(c.GetOversizedValues()[0].key, "sign");
         EXPECT_EQ(c.GetOversizedValues()[1].key, "title");
         // The length reported is that of the UTF-8 text, 80 characters of three bytes, although
         // the limit it exceeded is counted in GBK, where the same title takes 160.
         EXPECT_EQ(c.GetOversizedValues()[1].bytes, 240u);
       }},
      {"a Chinese value within its GBK bytes is whole",
       kMinimal + "title=" + Repeat("游", 60) + "\n", true,
       [](const LauncherConfig& c) {
         // 60 characters are 180 bytes of UTF-8 but 120 of GBK, so the limit of 127 is kept.
         // Counting UTF-8 bytes would cut this title.
         EXPECT_EQ(c.GetSettings().title, Repeat("游", 60));
         EXPECT_TRUE(c.GetOversizedValues().empty());
       }},
      {"the later of a repeated key wins", kMinimal + "title=first\ntitle=second\n", true,
       [](const LauncherConfig& c) { EXPECT_EQ(c.GetSettings().title, "second"); }},
      {"a repeated section merges", kMinimal + "[link1]\nurl=u\n[global]\ntitle=t\n[link1]\nx=3\n",
       true,
       [](const LauncherConfig& c) {
         // Returning to a section adds to what it already holds: url comes from the first [link1]
         // and x from the second, and title joins the linkCount of the earlier [global].
         EXPECT_EQ(c.GetSettings().title, "t");
         EXPECT_EQ(c.GetLinks()[0].url, "u");
         EXPECT_EQ(c.GetLinks()[0].x, 3);
       }},
      {"comment lines, keys outside any section and lines without a key are skipped",
       "title=outside\n; a note\n# another\n[global]\n  ;title=indented\n#title=hash\n"
       "linkCount=1\nno equals sign\n=no key\n",
       true,
       [](const LauncherConfig& c) {
         // None of the three title lines may count: one stands before any section, one is a
         // comment despite its indent, and one starts with a hash.
         EXPECT_EQ(c.GetSettings().title, "");
         // A line without an equals sign does not become a key with an empty value, and "=no key"
         // is not stored under an empty name; both lookups fall back.
         EXPECT_EQ(c.GetString("global", "no equals sign", "absent"), "absent");
         EXPECT_EQ(c.GetString("global", "", "absent"), "absent");
       }},
      {"a section line without its closing bracket is skipped",
       kMinimal + "[link1\ntitle=kept in global\n[ link1 ] text after\nurl=x\n", true,
       [](const LauncherConfig& c) {
         // The unclosed "[link1" does not change the current section, so the title after it still
         // goes to [global]. In "[ link1 ] text after" the blanks inside the brackets and the text
         // behind them are ignored.
         EXPECT_EQ(c.GetSettings().title, "kept in global");
         EXPECT_EQ(c.GetLinks()[0].url, "x");
       }},
      {"values are taken byte for byte", kMinimal + "title=\"quoted\" \\n <<<END\n", true,
       [](const LauncherConfig& c) { EXPECT_EQ(c.GetSettings().title, "\"quoted\" \\n <<<END"); }},
      {"CR, LF and CR LF all end lines", "[global]\r\nlinkCount=1\rtitle=t\r\nserver=s\n", true,
       [](const LauncherConfig& c) {
         // The lone CR before this key has to end the linkCount line, and the CR LF after it must
         // not leave a CR at the end of the value.
         EXPECT_EQ(c.GetSettings().title, "t");
         EXPECT_EQ(c.GetSettings().server, "s");
       }},
      {"numbers read like atoi, clamped to 32 bits",
       kMinimal + "port=0x50\nlogx=99999999999\nlogy=-99999999999\ntitlex=  -12px\ntitley=abc\n"
                  "titleWidth=-2147483648\n",
       true,
       [](const LauncherConfig& c) {
         const GlobalSettings& s = c.GetSettings();
         // Reading stops at the x, so the result is 0 and not 80. Being 0, it also shows that the
         // default port did not step in for a value that is not a plain number.
         EXPECT_EQ(s.port, 0);
         EXPECT_TRUE(s.portGiven);
         // Values beyond the range stop at its nearest end instead of wrapping round.
         EXPECT_EQ(s.logx, INT32_MAX);
         EXPECT_EQ(s.logy, INT32_MIN);
         // Leading blanks are skipped and whatever follows the digits is dropped; a value with no
         // digits at all, as for titley, gives 0.
         EXPECT_EQ(s.titlex, -12);
         EXPECT_EQ(s.titley, 0);
         // The lowest value itself is in range and must come through unchanged.
         EXPECT_EQ(s.titleWidth, INT32_MIN);
       }},
      {"a button's picture size comes from its cell, none outside the table",
       kMinimal + "picCount=1\ngameButtonCount=3\n[gamePic1]\nwidth=28\nheight=26\n"
                  "[gamebutton1]\nimage=1\n[gamebutton2]\nimage=2\n[gamebutton3]\nimage=-1\n",
       true,
       [](const LauncherConfig& c) {
         // A button's image number starts at 1, so image=1 takes the 28 x 26 of [gamePic1]. With
         // picCount=1 both 2 and -1 name no cell, and the sizes stay 0 without failing the parse.
         const std::vector<GameButtonEntry>& b = c.GetGameButtons();
         ASSERT_EQ(b.size(), 3u);
         EXPECT_EQ(b[0].picWidth, 28);
         EXPECT_EQ(b[0].picHeight, 26);
         EXPECT_EQ(b[0].color, 16777215);
         EXPECT_EQ(b[1].picWidth, 0);
         EXPECT_EQ(b[1].picHeight, 0);
         EXPECT_EQ(b[2].picWidth, 0);
       }},
      {"a huge count reads a bounded number of sections", kMinimal + "picCount=2000000000\n", true,
       [](const LauncherConfig& c) {
         // The table stops at the cap, which keeps a count from the package from deciding how much
         // memory is used. The record below keeps the number asked for.
         EXPECT_EQ(c.GetGamePics().size(), size_t{LauncherConfig::kMaxSectionCount});
         ASSERT_EQ(c.GetOversizedCounts().size(), 1u);
         EXPECT_EQ(c.GetOversizedCounts()[0].key, "picCount");
         EXPECT_EQ(c.GetOversizedCounts()[0].value, 2000000000);
       }},
      {"every text key and numbered section is read",
       "[global]\ngameheader=/game\nlinkCount=1\nmenuCount=1\nedgeImage3=12\nupdatePublicKey=pk\n"
       "urlplatform=http://p/\nskey=k\n[menu1]\ntitle=m\ntype=2\nshortCut=3\n",
       true,
       [](const LauncherConfig& c) {
         EXPECT_EQ(c.GetGameHeader(), "/game");
         EXPECT_EQ(c.GetSettings().updatePublicKey, "pk");
         EXPECT_EQ(c.GetSettings().urlplatform, "http://p/");
         EXPECT_EQ(c.GetSettings().skey, "k");
         // edgeImage3 is the third of the eight values, at index 2.
         EXPECT_EQ(c.GetEdgeImages()[2], 12);
         ASSERT_EQ(c.GetMenus().size(), 1u);
         EXPECT_EQ(c.GetMenus()[0].title, "m");
         EXPECT_EQ(c.GetMenus()[0].shortCut, 3);
       }},
      {"a UTF-8 byte-order mark is dropped", "\xEF\xBB\xBF[global]\nlinkCount=1\ntitle=t\n", true,
       [](const LauncherConfig& c) { EXPECT_EQ(c.GetSettings().title, "t"); }},
      {"text that is not UTF-8 is read as GBK", kMinimal + "title=\xD3\xCE\xCF\xB7\n", true,
       [](const LauncherConfig& c) { EXPECT_EQ(c.GetSettings().title, "游戏"); }},
  };
  return cases;
}

// The name of the case goes into the trace, so a failure inside a shared check can be told apart
// from those of other cases.
TEST(LauncherConfigParse, ReadsEveryVariantAsTheClientDoes) {
  for (const ParseCase& test : ParseCases()) {
    SCOPED_TRACE(test.name);
    FakeClient client;
    EXPECT_EQ(client.Parse(test.cg_text), test.parses);
    // This holds for the failing cases too: a missing or zero linkCount makes parsing return false
    // without showing a message box.
    EXPECT_TRUE(client.Messages().empty());
    test.expect(client.config());
  }
}

// Every limited text is given 300 bytes, above the largest limit of 255, and every count two
// billion, so each key must yield one record. The counts also have to be at least 1, or link1,
// menu1 and gamebutton1 would not be read.
TEST(LauncherConfigParse, ReportsCutValuesAndClampedCountsInReadingOrder) {
  struct Cut {
    std::string section;
    std::string key;
    size_t limit;
  };
  // Listed in the order the client reads the keys. The records are compared by position, so a key
  // read earlier or later has to move here as well.
  const std::vector<Cut> cuts = {
      {"global", "gameheader", 63},
      {"global", "urlplatform", 254},
      {"global", "platform", 254},
      {"global", "gkey", 254},
      {"global", "skey", 254},
      {"global", "sign", 254},
      {"global", "updatePublicKey", 254},
      {"global", "title", 127},
      {"global", "firstUrl", 127},
      {"global", "notityTitle", 63},
      {"global", "clearFlashTitle", 63},
      {"global", "clearFlashMsg", 127},
      {"global", "closeMsg", 63},
      {"global", "versionUrl", 127},
      {"global", "exeUrl", 127},
      {"global", "server", 63},
      {"global", "version", 63},
      {"link1", "url", 255},
      {"menu1", "title", 31},
      {"gamebutton1", "title", 31},
      {"gamebutton1", "url", 255},
      {"gamebutton1", "tips", 31},
  };
  const std::vector<std::string> counts = {"linkCount", "menuCount", "picCount", "gameButtonCount"};
  // Written in another order than the client reads it.
  std::string cg_text;
  // Each key opens its section anew, which works because repeated sections merge. Running
  // backwards makes the order of the text useless for passing the test.
  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    cg_text += "[" + cut->section + "]\n" + cut->key + "=" + Repeat("v", 300) + "\n";
  }
  // The counts belong to [global], whichever section the loop wrote last.
  cg_text += "[global]\n";
  for (auto count = counts.rbegin(); count != counts.rend(); ++count) {
    cg_text += *count + "=2000000000\n";
  }

  FakeClient client;
  ASSERT_TRUE(client.Parse(cg_text));
  const std::vector<OversizedValue>& values = client.config().GetOversizedValues();
  // Besides guarding the index below, an equal size shows that no value is reported twice and that
  // the many empty sections read under the clamped counts add nothing.
  ASSERT_EQ(values.size(), cuts.size());
  for (size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(cuts[i].section + " " + cuts[i].key);
    EXPECT_EQ(values[i].section, cuts[i].section);
    EXPECT_EQ(values[i].key, cuts[i].key);
    EXPECT_EQ(values[i].bytes, 300u);
    EXPECT_EQ(values[i].limit, cuts[i].limit);
  }
  const std::vector<OversizedCount>& clamped = client.config().GetOversizedCounts();
  ASSERT_EQ(clamped.size(), counts.size());
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(clamped[i].key, counts[i]);
}

// A fallback is used only when the key or its section is absent. A key that is present but empty
// gives "" as text and 0 as a number, whatever fallback is passed.
TEST(LauncherConfigParse, GetStringAndGetIntTellAbsentFromEmpty) {
  FakeClient client;
  ASSERT_TRUE(client.Parse(kMinimal + "empty=\nnote=5 ;note\n"));
  const LauncherConfig& c = client.config();
  EXPECT_EQ(c.GetString("global", "empty", "default"), "");
  EXPECT_EQ(c.GetString("global", "absent", "default"), "default");
  EXPECT_EQ(c.GetString("nosection", "empty", "default"), "default");
  EXPECT_EQ(c.GetInt("global", "empty", 7), 0);
  EXPECT_EQ(c.GetInt("global", "absent", 7), 7);
  EXPECT_EQ(c.GetInt("global", "note", 7), 5);
  EXPECT_EQ(c.GetString("global", "note", ""), "5 ;note");
}

// The second ParseSettings works on the text already loaded and has to replace the lists. If it
// appended, there would be two links and four pictures.
TEST(LauncherConfigParse, ParsingAgainGivesTheSameRecord) {
  FakeClient client;
  ASSERT_TRUE(client.Parse(kMinimal + "picCount=2\ngameButtonCount=2\nmenuCount=1\n"));
  ASSERT_TRUE(client.config().ParseSettings());
  EXPECT_EQ(client.config().GetLinks().size(), 1u);
  EXPECT_EQ(client.config().GetGamePics().size(), 2u);
  EXPECT_EQ(client.config().GetGameButtons().size(), 2u);
  EXPECT_EQ(client.config().GetMenus().size(), 1u);
}

// Flips the first data byte of the entry's local record, so that its data no longer matches
// its checksum.
std::vector<uint8_t> DamageEntry(std::vector<uint8_t> client, const std::string& name) {
  // The first match is the name in the local record, as a ZIP archive keeps its central directory,
  // which repeats the name, behind the entries.
  const auto found = std::search(client.begin(), client.end(), name.begin(), name.end());
  EXPECT_NE(found, client.end());
  const size_t name_at = static_cast<size_t>(found - client.begin());
  // A local record's fixed part ends with the length of the extra field, two bytes with the low
  // one first, and the name follows at once. So the two bytes before the name hold that length.
  const size_t extra_length = client[name_at - 2] | (client[name_at - 1] << 8);
  // The data begins after the name and the extra field: for the 13 bytes of "config/cg.txt" and no
  // extra field, 13 bytes past name_at. Flipping all bits changes the byte whatever its value.
  client[name_at + name.size() + extra_length] ^= 0xFF;
  return client;
}

// What the start-up steps show when the package is not as it should be.
struct StartCase {
  const char* name;
  std::function<void(FakeClient&)> install;
  bool opens;
  bool loads;
  std::vector<Shown> messages;
};

TEST(LauncherConfigStart, ShowsTheClientsMessages) {
  // Mapping failures are set for a path, so this has to be the fake's own executable path; the
  // loop asserts that before each case.
  const std::string path = "/work/launcher";
  const std::vector<uint8_t> cg = TextBytes(kMinimal);
  const std::vector<StartCase> cases = {
      {"nothing appended",
       [](FakeClient& c) { c.InstallExecutable(testing::ExecutableStub()); },
       false,
       false,
       {{"没有附加配置文件,请打包配置文件", "启动失败", platform::kMbOk}}},
      {"appended bytes that are no archive",
       [](FakeClient& c) {
         // Bytes do follow the image here, so the client gets as far as opening the archive and
         // shows another message than for a bare executable.
         c.InstallExecutable(
             testing::ExecutableWith(TextBytes("this is not a zip archive at all")));
       },
       false,
       false,
       {{"OpenZip失败", "启动失败", platform::kMbOk}}},
      {"the mapping cannot be made",
       [&](FakeClient& c) {
         c.InstallPackage({{"config/cg.txt", cg}});
         // The package itself is sound, so the failure can come only from the mapping.
         c.fake().files.FailMapping(path, platform::MapError::kMappingFailed);
       },
       false,
       false,
       {{"CreateMapFile fail", "启动失败!!!!!g", platform::kMbOk}}},
      {"the view cannot be mapped",
       [&](FakeClient& c) {
         c.InstallPackage({{"config/cg.txt", cg}});
         // Unlike a mapping that cannot be made, a view that cannot be mapped ends the start
         // without any message.
         c.fake().files.FailMapping(path, platform::MapError::kViewFailed);
       },
       false,
       false,
       {}},
      {"the executable cannot be opened", [](FakeClient&) {}, false, false, {}},
      {"no config/cg.txt",
       [](FakeClient& c) {
         // Entry names are matched with regard to case, unlike section and key names. The package
         // opens, and the message is the one for an entry that cannot be read.
         c.InstallPackage({{"config/CG.TXT", TextBytes(kMinimal)}});
       },
       true,
       false,
       {{"读取ini文件失败", "启动失败", platform::kMbOk}}},
      {"config/cg.txt neither UTF-8 nor GBK",
       [](FakeClient& c) {
         // The byte 0xFF is valid in neither encoding, so the entry is read but its text cannot be
         // converted, which gives the message for loading rather than for reading.
         c.InstallPackage({{"config/cg.txt", TextBytes("title=\xFF\xFF\n")}});
       },
       true,
       false,
       {{"装载ini文件失败", "启动失败", platform::kMbOk}}},
      {"a damaged config/cg.txt",
       [](FakeClient& c) {
         // The entry's name is intact and only its data is changed, so the entry is found and then
         // refused, with the loading message.
         c.InstallExecutable(DamageEntry(
             testing::PackedClient({{"config/cg.txt", TextBytes(kMinimal)}}), "config/cg.txt"));
       },
       true,
       false,
       {{"装载ini文件失败", "启动失败", platform::kMbOk}}},
      {"a config/cg.txt larger than the client reads",
       [](FakeClient& c) {
         // The line breaks alone reach the cap and kMinimal puts the text 21 bytes above it. Blank
         // lines mean nothing to the parser, so size is the only ground for refusal.
         const std::string text =
             std::string(kMinimal) + std::string(LauncherConfig::kMaxIniBytes, '\n');
         c.InstallPackage({{"config/cg.txt", TextBytes(text)}});
       },
       true,
       false,
       {{"装载ini文件失败", "启动失败", platform::kMbOk}}},
      {"an empty config/cg.txt loads",
       [](FakeClient& c) {
         // Loading does not look at the content. An empty text has no linkCount, but that matters
         // only to ParseSettings, which is not called here.
         c.InstallPackage({{"config/cg.txt", {}}});
       },
       true,
       true,
       {}},
  };
  for (const StartCase& test : cases) {
    SCOPED_TRACE(test.name);
    FakeClient client;
    ASSERT_EQ(client.fake().files.ExecutablePath(), path);
    test.install(client);
    EXPECT_EQ(client.config().OpenPackage(), test.opens);
    // Loading after a failed open would add a message of its own and spoil the comparison below.
    if (test.opens) {
      EXPECT_EQ(client.config().LoadIni("config/cg.txt"), test.loads);
    }
    const std::vector<Shown> shown = client.Messages();
    ASSERT_EQ(shown.size(), test.messages.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, test.messages[i].text);
      EXPECT_EQ(shown[i].caption, test.messages[i].caption);
      EXPECT_EQ(shown[i].flags, test.messages[i].flags);
    }
  }
}

// Without an open package the entry cannot be read, so the user sees the same single message as
// for a package that lacks it.
TEST(LauncherConfigStart, LoadIniWithoutAPackageShowsTheIniMessage) {
  FakeClient client;
  EXPECT_FALSE(client.config().LoadIni("config/cg.txt"));
  ASSERT_EQ(client.Messages().size(), 1u);
  EXPECT_EQ(client.Messages()[0].text, "读取ini文件失败");
}

// Nothing is installed at the client's own path, so the text can only come from the file named in
// the call. LoadIni and ParseSettings then work as after OpenPackage.
TEST(LauncherConfigStart, OpensThePackageOfAnotherExecutable) {
  FakeClient client;
  client.fake().files.SetFile("/elsewhere/client",
                              testing::PackedClient({{"config/cg.txt", TextBytes(kMinimal)}}));
  ASSERT_TRUE(client.config().OpenPackageAt("/elsewhere/client"));
  ASSERT_TRUE(client.config().LoadIni("config/cg.txt"));
  EXPECT_TRUE(client.config().ParseSettings());
}

}  // namespace
}  // namespace launcher
