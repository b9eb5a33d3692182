/*
 * Drives HttpFileFetcher against a fake platform that answers addresses from a script and records
 * requests and files. A test sets up the answer or the failure, builds a fetcher with a cap of 10
 * bytes, calls Fetch, and compares its result with the requests sent and the files left. The rule
 * under test is all or nothing: the complete body at the target, or no file.
 */
#include "update/http_file_fetcher.h"

#include <string>

#include <gtest/gtest.h>

#include "support/fake/fake_platform.h"

namespace launcher {
namespace {

constexpr char kUrl[] = "http://update.test:80/file.bin";
constexpr char kTarget[] = "/work/1000file.bin";

TEST(HttpFileFetcherTest, StoresTheWholeBodyOnlyForASuccessStatus) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool breaks;
    bool stored;
  };
  // 199 and 300 sit just outside the success range, 204 and 299 inside it. The first body has
  // exactly the 10 bytes of the cap and is stored; "0123456789A" has 11 and is not.
  const Case cases[] = {
      {"200", 200, "0123456789", false, true},
      {"204 with an empty body", 204, "", false, true},
      {"299", 299, "x", false, true},
      {"404", 404, "not found", false, false},
      {"199", 199, "x", false, false},
      {"300", 300, "x", false, false},
      {"500", 500, "", false, false},
      {"broken transfer", 200, "01234", true, false},
      {"body over the cap", 200, "0123456789A", false, false},
  };
  // The cap holds for the whole body, however the transfer cuts it: in one piece and in many.
  for (const size_t piece_bytes : {size_t{0}, size_t{3}})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece_bytes));
      platform::fake::FakePlatform fake;
      // In pieces of 3 the 11-byte body arrives as 3, 3, 3 and 2, so only the running total shows
      // that the cap is passed.
      fake.http.set_piece_bytes(piece_bytes);
      if (c.breaks) {
        fake.http.BreakAfter(kUrl, c.status, c.body);
      } else {
        fake.http.Respond(kUrl, c.status, c.body);
      }
      HttpFileFetcher fetcher(fake.services(), kUrl, kTarget, 10);

      EXPECT_EQ(fetcher.Fetch(), c.stored);

      // One request in failing cases too: a failure is not retried.
      ASSERT_EQ(fake.http.requests().size(), 1u);
      EXPECT_TRUE(fake.http.requests()[0].reload);
      if (c.stored) {
        EXPECT_EQ(fake.files.FileText(kTarget), c.body);
      } else {
        EXPECT_TRUE(fake.files.Paths().empty());
      }
    }
}

TEST(HttpFileFetcherTest, FailsWithoutAFileWhenTheTargetCannotBeMadeOrWritten) {
  for (const bool creation_fails : {true, false}) {
    SCOPED_TRACE(creation_fails);
    platform::fake::FakePlatform fake;
    fake.http.Respond(kUrl, 200, "body");
    if (creation_fails) {
      fake.files.FailCreation(kTarget);
    } else {
      fake.files.FailWrites(kTarget);
    }
    HttpFileFetcher fetcher(fake.services(), kUrl, kTarget, 10);
    EXPECT_FALSE(fetcher.Fetch());
    // When writing fails the target has already been created, so the fetcher has to remove it
    // again.
    EXPECT_TRUE(fake.files.Paths().empty());
  }
}

TEST(HttpFileFetcherTest, SecondFetchAfterSuccessDoesNotTransferAgain) {
  platform::fake::FakePlatform fake;
  fake.http.Respond(kUrl, 200, "body");
  HttpFileFetcher fetcher(fake.services(), kUrl, kTarget, 10);
  EXPECT_TRUE(fetcher.Fetch());
  // A second transfer would now meet a 404, so a true result must come from the first fetch.
  fake.http.Respond(kUrl, 404, "");
  EXPECT_TRUE(fetcher.Fetch());
  EXPECT_EQ(fake.http.requests().size(), 1u);
}

TEST(HttpFileFetcherTest, EmptyAddressFailsWithoutARequest) {
  platform::fake::FakePlatform fake;
  HttpFileFetcher fetcher(fake.services(), "", kTarget, 10);
  EXPECT_FALSE(fetcher.Fetch());
  EXPECT_TRUE(fake.http.requests().empty());
}

}  // namespace
}  // namespace launcher
