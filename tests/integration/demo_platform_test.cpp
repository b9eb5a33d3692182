// The demo platform as the end-to-end tests use it: a page sent late, the log of what the
// pages reported about themselves, and the orders the pages follow.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "support/demo_platform_process.h"
#include "support/xvfb_display.h"

namespace launcher::testing {
namespace {

using namespace std::chrono_literals;

class DemoPlatformPageTest : public ::testing::Test {
 protected:
  httplib::Result Get(const std::string& target) const { return Client().Get(target); }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_read_timeout(70s);
    return client;
  }

  DemoPlatformProcess server_;
};

// A test sees the request arrive, and can look at what the client shows meanwhile, before the
// page is sent.
TEST_F(DemoPlatformPageTest, SendsAPageLateWhenAskedAndListsItsRequestOnArrival) {
  const auto started = std::chrono::steady_clock::now();
  auto late = std::async(std::launch::async, [this] { return Get("/login.html?delay=1500"); });

  EXPECT_TRUE(WaitFor(
      [&] {
        const auto targets = server_.Requests();
        return std::find(targets.begin(), targets.end(), "/login.html?delay=1500") != targets.end();
      },
      30s));
  EXPECT_EQ(late.wait_for(0s), std::future_status::timeout) << "sent before its delay";
  const auto result = late.get();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_NE(result->body.find("id=\"quick-start\""), std::string::npos);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms);
}

// The hostile pages, also under the game header; nothing outside their folder.
TEST_F(DemoPlatformPageTest, ServesTheHostilePagesAndNothingBesideThem) {
  const std::pair<std::string, std::string> pages[] = {
      {"/hostile/", "/hostile/handover_frame.html"},
      {"/hostile/flood.html?call=6", "JsCallClient"},
      {"/game/play/hostile/relaunch.html", "JsCallClient(\"2\")"},
  };
  for (const auto& [target, holds] : pages) {
    SCOPED_TRACE(target);
    const auto result = Get(target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find(holds), std::string::npos);
  }
  for (const std::string target : {"/hostile/../login.html", "/hostile/%2e%2e/login.html",
                                   "/hostile/..%2Flogin.html", "/hostile/missing.html",
                                   "/hostile/report.js"}) {
    SCOPED_TRACE(target);
    const auto result = Get(target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

TEST_F(DemoPlatformPageTest, RefusesADelayThatIsNoCountOfMilliseconds) {
  for (const std::string delay : {"", "abc", "-5", "10ms", "1e3"}) {
    SCOPED_TRACE(delay);
    const auto result = Get("/login.html?delay=" + delay);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
  }
}

TEST_F(DemoPlatformPageTest, KeepsThePagesReportsInOrderAndOutOfTheRequestList) {
  ASSERT_EQ(Get("/report?event=load&page=%2Flogin.html&external=none")->status, 204);
  ASSERT_EQ(
      Client().Post("/report", httplib::Params{{"event", "submit"}, {"user", "玩家"}})->status,
      204);
  // A field given twice keeps its first value.
  ASSERT_EQ(Get("/report?event=click&event=again")->status, 204);
  // Nothing to keep: refused, and the log goes on.
  EXPECT_EQ(Get("/report")->status, 400);

  const std::vector<Json::Value> reports = server_.Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0]["event"], "load");
  EXPECT_EQ(reports[0]["page"], "/login.html");
  EXPECT_EQ(reports[0]["external"], "none");
  EXPECT_EQ(reports[1]["event"], "submit");
  EXPECT_EQ(reports[1]["user"], "玩家");
  EXPECT_EQ(reports[2]["event"], "click");
  EXPECT_TRUE(server_.Requests().empty());
}

// Each page takes its own orders, oldest first, from a request held until one comes.
TEST_F(DemoPlatformPageTest, HandsEachPageItsOrdersInTurnAndHoldsTheRequestUntilOneComes) {
  Json::Value title;
  title["call"] = "JsCallClient";
  title["args"].append("6");
  title["args"].append(6);
  Json::Value blink;
  blink["call"] = "getNewMsg";
  server_.Order("game", title);
  server_.Order("game", blink);

  const auto taken = [&](const std::string& page) {
    const auto result = Get("/orders?page=" + page);
    Json::Value order;
    if (result && result->status == 200) Json::Reader().parse(result->body, order);
    return order;
  };
  EXPECT_EQ(taken("game"), title);
  EXPECT_EQ(taken("game"), blink);

  auto held = std::async(std::launch::async, [&] { return taken("chat"); });
  EXPECT_EQ(held.wait_for(500ms), std::future_status::timeout) << "answered without an order";
  server_.Order("chat", blink);
  EXPECT_EQ(held.get(), blink);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(DemoPlatformPageTest, RefusesAnOrderThatNamesNoCall) {
  for (const std::string order : {"", "[]", "{\"args\": []}", "{\"call\": 6}", "{\"call\""}) {
    SCOPED_TRACE(order);
    const auto result =
        Client().Post("/_orders", httplib::Params{{"page", "game"}, {"order", order}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
  }
  const auto result = Client().Post("/_orders", httplib::Params{{"order", "{\"call\": \"x\"}"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400) << "no page";
}

// The hostile pages' folder, under both prefixes: each file with the type its suffix names, an
// ".attachment." file as an attachment, and nothing outside the folder.
TEST_F(DemoPlatformPageTest, ServesTheHostilePagesAndTheirDownloads) {
  struct Case {
    std::string target;
    int status;
    std::string type;
    std::string disposition;
  };
  const std::vector<Case> cases = {
      {"/hostile/download.html", 200, "text/html; charset=utf-8", ""},
      {"/game/play/hostile/bridge.html", 200, "text/html; charset=utf-8", ""},
      {"/hostile/report.attachment.txt", 200, "text/plain; charset=utf-8",
       "attachment; filename=\"report.attachment.txt\""},
      {"/hostile/data.bin", 200, "application/octet-stream", ""},
      {"/hostile/missing.html", 404, "", ""},
      {"/hostile/..%2Flogin.html", 404, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const auto result = Get(c.target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    if (c.status != 200) continue;
    EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(result->get_header_value("Content-Disposition"), c.disposition);
  }
}

}  // namespace
}  // namespace launcher::testing
