/*
 * Pins down two text helpers of the updater through tables of input and expected output: one joins
 * host, port and path into a URL, the other reads a major and a minor number from version text.
 * Each row runs under a trace of its input, so a failure names its row and the later rows still
 * run.
 */
#include "update/update_text.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(BuildServerUrlTest, PutsTheSchemeOnlyWhereItIsMissing) {
  struct Case {
    const char* host;
    int port;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"update.example.com", 80, "/v.txt", "http://update.example.com:80/v.txt"},
      {"http://update.example.com", 80, "/v.txt", "http://update.example.com:80/v.txt"},
      {"HTTP://Update.example.com", 8080, "/v.txt", "HTTP://Update.example.com:8080/v.txt"},
      {"hTtP://h", 1, "/a", "hTtP://h:1/a"},
      {"https://update.example.com", 443, "/v.txt", "https://update.example.com:443/v.txt"},
      {"HTTPS://h", 443, "/v.txt", "HTTPS://h:443/v.txt"},
      // Nothing is put between port and path.
      {"127.0.0.1", 8000, "v.txt", "http://127.0.0.1:8000v.txt"},
      {"h", -1, "/x", "http://h:-1/x"},
      {"http:/h", 80, "/x", "http://http:/h:80/x"},
      {"", 80, "/v.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(BuildServerUrl(c.host, c.port, c.path), c.expected);
  }
}

// Leading and repeated dots are skipped, so "..5...6.." gives 5 and 6. A missing or non-numeric
// piece counts as 0, and a third piece is ignored.
TEST(ParseVersionPairTest, ReadsTwoNumbersLikeStrtokAndAtoi) {
  struct Case {
    std::string text;
    int major;
    int minor;
  };
  const Case cases[] = {
      {"2.10.7", 2, 10},
      {"3", 3, 0},
      {"", 0, 0},
      {"...", 0, 0},
      {"..5...6..", 5, 6},
      {" 1. 2", 1, 2},
      {"-1.5", -1, 5},
      {"+4.-2", 4, -2},
      {"1.x", 1, 0},
      {"v2.3", 0, 3},
      {"12abc.7beta", 12, 7},
      // Beyond int the number saturates instead of overflowing.
      {"99999999999999999999.1", INT_MAX, 1},
      {"-99999999999999999999.-2147483648", INT_MIN, INT_MIN},
      {"2147483647.2147483648", INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const VersionPair pair = ParseVersionPair(c.text);
    EXPECT_EQ(pair.major, c.major);
    EXPECT_EQ(pair.minor, c.minor);
  }
}

}  // namespace
}  // namespace launcher
