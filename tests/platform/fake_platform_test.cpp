/*
 * Checks that the scripted fakes for HTTP, files, shortcuts and the other platform services answer
 * and fail the way tests built on them expect. A test first scripts a fake, then drives it through
 * its service calls and reads back what it recorded. The records grow with every call, so a count
 * near the end of a test depends on all the calls before it.
 */
#include "support/fake/fake_platform.h"

#include <gtest/gtest.h>

namespace launcher::platform::fake {
namespace {

// Only a view: the characters must outlive the span, as the literals passed here do.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes each call into one string, so a single comparison covers the order, the status and where
// the body was cut. `accept` answers both calls.
class StringSink : public HttpBodySink {
 public:
  bool Begin(int status) override {
    calls += "begin " + std::to_string(status) + ";";
    return accept;
  }
  bool Write(std::span<const uint8_t> bytes) override {
    calls += "write " + std::string(bytes.begin(), bytes.end()) + ";";
    return accept;
  }
  bool accept = true;
  std::string calls;
};

TEST(FakeHttpClient, AnswersFromItsScriptAndRecordsEveryRequest) {
  FakeHttpClient http;
  http.Respond("http://a/ok", 200, "body");
  http.Respond("http://a/long", 200, "a body in pieces");
  http.Respond("http://a/empty", 404, "");
  http.FailTransport("http://a/down");
  // Hands over the status and these bytes and then fails, so the result keeps 200 beside a
  // transport error. FailTransport fails before anything arrives: status 0 and no calls.
  http.BreakAfter("http://a/cut", 200, "par");
  // The 16 characters of the long body come as 7, 7 and 2.
  struct Case {
    const char* url;
    HttpResult::Outcome outcome;
    int status;
    const char* calls;
  } cases[] = {
      {"http://a/ok", HttpResult::Outcome::kCompleted, 200, "begin 200;write body;"},
      // In pieces, as a real transfer writes them.
      {"http://a/long", HttpResult::Outcome::kCompleted, 200,
       "begin 200;write a body ;write in piec;write es;"},
      {"http://a/empty", HttpResult::Outcome::kCompleted, 404, "begin 404;"},
      {"http://a/down", HttpResult::Outcome::kTransportError, 0, ""},
      {"http://a/cut", HttpResult::Outcome::kTransportError, 200, "begin 200;write par;"},
      {"http://a/unscripted", HttpResult::Outcome::kTransportError, 0, ""},
  };
  for (const Case& check : cases) {
    StringSink sink;
    const HttpResult result = http.Get({check.url, true}, sink);
    EXPECT_EQ(result.outcome, check.outcome) << check.url;
    EXPECT_EQ(result.status, check.status) << check.url;
    EXPECT_EQ(sink.calls, check.calls) << check.url;
  }
  StringSink refusing;
  refusing.accept = false;
  EXPECT_EQ(http.Get({"http://a/ok", false}, refusing).outcome,
            HttpResult::Outcome::kStoppedBySink);
  // The refusal at Begin ends the request, so no write follows.
  EXPECT_EQ(refusing.calls, "begin 200;");

  const auto requests = http.requests();
  // Six rows and the refused request make seven: index 5 is the last row and index 6 the refusal.
  // Requests that fail or have no script are recorded as well.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[5].url, "http://a/unscripted");
  EXPECT_TRUE(requests[5].reload);
  EXPECT_FALSE(requests[6].reload);

  // Zero turns the cutting off, and the whole body comes in one write.
  http.set_piece_bytes(0);
  StringSink whole;
  http.Get({"http://a/long", false}, whole);
  EXPECT_EQ(whole.calls, "begin 200;write a body in pieces;");
}

TEST(FakeFileSystem, KeepsFilesInMemoryWithScriptedFailures) {
  FakeFileSystem files;
  files.set_separator('\\');
  EXPECT_EQ(files.Join("C:\\game", "a.txt"), "C:\\game\\a.txt");

  files.SetFile("package", "old bytes");
  // A caller that does not want the reason may pass null for the error.
  auto mapped = files.MapReadOnly("package", nullptr);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(files.CreateNew("package"), nullptr);  // only where nothing is yet
  auto output = files.CreateNew("fresh");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(files.FileText("fresh"), "");  // there at once, like a real file
  EXPECT_TRUE(output->Write(AsBytes("new")));
  EXPECT_TRUE(output->Close());
  EXPECT_EQ(files.FileText("fresh"), "new");
  // Checked only after another file was created and written: the mapping still shows its own
  // bytes.
  EXPECT_EQ(std::string(mapped->Bytes().begin(), mapped->Bytes().end()), "old bytes");

  MapError error = MapError::kNone;
  EXPECT_EQ(files.MapReadOnly("missing", &error), nullptr);
  EXPECT_EQ(error, MapError::kOpenFailed);
  // The scripted failure wins although the file is there, and the chosen error is what the caller
  // sees.
  files.FailMapping("package", MapError::kViewFailed);
  EXPECT_EQ(files.MapReadOnly("package", &error), nullptr);
  EXPECT_EQ(error, MapError::kViewFailed);

  files.FailCreation("locked");
  EXPECT_EQ(files.CreateNew("locked"), nullptr);
  EXPECT_FALSE(files.Exists("locked"));
  // Creation still succeeds here. The failure shows in Write and again in Close, so a caller that
  // looks only at Close learns of it too.
  files.FailWrites("full");
  auto full = files.CreateNew("full");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->Write(AsBytes("x")));
  EXPECT_FALSE(full->Close());

  EXPECT_TRUE(files.Remove("package"));
  EXPECT_FALSE(files.Remove("package"));
  // Each attempt is recorded, even the second one, which found nothing to remove.
  EXPECT_EQ(files.removals(), (std::vector<std::string>{"package", "package"}));
}

TEST(FakeShortcuts, ListsByFolderInOrderAndReplacesInPlace) {
  FakeShortcuts shortcuts;
  shortcuts.AddShortcut("/desk/b.lnk", "/b");
  shortcuts.AddShortcut("/desk/a.lnk", std::nullopt);
  shortcuts.AddShortcut("/desk/sub/c.lnk", "/c");
  shortcuts.AddShortcut("/desk/d.txt", "/d");
  // The shortcut in the sub-folder and the .txt file are left out, and the order is that of
  // adding, not of the alphabet.
  EXPECT_EQ(shortcuts.List("/desk", 10), (std::vector<std::string>{"/desk/b.lnk", "/desk/a.lnk"}));
  // The second argument caps the number of results.
  EXPECT_EQ(shortcuts.List("/desk", 1), std::vector<std::string>{"/desk/b.lnk"});
  // Added without a target: the shortcut is listed, but it does not resolve.
  EXPECT_EQ(shortcuts.ResolveTarget("/desk/a.lnk"), std::nullopt);

  // Creating over an existing name changes the target and keeps the place in the list.
  ASSERT_TRUE(shortcuts.Create("/game", "/desk/b.lnk", nullptr));
  EXPECT_EQ(shortcuts.ResolveTarget("/desk/b.lnk"), "/game");
  EXPECT_EQ(shortcuts.List("/desk", 10).front(), "/desk/b.lnk");
  shortcuts.set_create_result(false);
  EXPECT_FALSE(shortcuts.Create("/game", "/desk/new.lnk", nullptr));
  EXPECT_EQ(shortcuts.ResolveTarget("/desk/new.lnk"), std::nullopt);
  // Counts the attempt that failed as well as the one that worked.
  EXPECT_EQ(shortcuts.created().size(), 2u);
}

TEST(FakePlatform, FailsServicesATestDidNotWire) {
  FakePlatform platform;
  Services services = platform.services();
  EXPECT_FALSE(services.images.Decode(AsBytes("png")));
  EXPECT_FALSE(services.text.GbkToUtf8("text"));
  // A digest has no way to report failure, so the failing service returns sixteen zero bytes; only
  // its call counter tells that it was used.
  EXPECT_EQ(services.md5.Digest(AsBytes("x")), (std::array<uint8_t, 16>{}));
  EXPECT_EQ(platform.failing_images.calls(), 1);
  EXPECT_EQ(platform.failing_text.calls(), 1);
  EXPECT_EQ(platform.failing_md5.calls(), 1);

  int ran = 0;
  services.processes.StartDetachedThread([&ran] { ++ran; });
  EXPECT_EQ(ran, 1);  // synchronously, so the test sees the work done
}

}  // namespace
}  // namespace launcher::platform::fake
