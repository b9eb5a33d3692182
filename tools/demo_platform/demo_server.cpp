#include "demo_server.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "api_replies.h"

namespace demo {
namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

// A slow reply sends nothing for this long, which outlasts any client's stall time-out, and
// then the normal reply; bounded so that a forgotten fault ties up no thread for ever. A page
// asked for late waits at most as long.
constexpr std::chrono::milliseconds kSlowReplyDelay = std::chrono::seconds(60);
// A late reply comes well after a player would notice a wait, and before the client gives up.
constexpr std::chrono::milliseconds kLateReplyDelay = std::chrono::seconds(5);
// A trickled reply announces its length and sends two bytes a second: a minute in all, which
// no stall time-out ever notices.
constexpr size_t kTrickleBytes = 120;
constexpr size_t kTrickleStep = 2;
constexpr auto kTrickleInterval = std::chrono::seconds(1);
constexpr auto kStopPollInterval = std::chrono::milliseconds(20);
// Deeper than any JSON reader's default nesting limit (jsoncpp's is 1000).
constexpr size_t kDeepReplyDepth = 3000;
// Slow replies each hold a thread; enough threads keep the rest of the server answering.
constexpr size_t kServerThreads = 16;
// A page waits this long on one request for its next order, then asks again; short enough that
// a page gone meanwhile holds its thread only briefly.
constexpr auto kOrderWait = std::chrono::seconds(5);

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Paths of the tests' and the pages' own: neither listed among the requests nor made to fail.
bool IsControlPath(const std::string& path) {
  return path == "/_fault" || path == "/_requests" || path == "/_log" || path == "/report" ||
         path == "/_orders" || path == "/orders";
}

// The page's ?delay=MS: zero without one, nothing for a value that is no count of
// milliseconds, and never more than a slow reply's wait.
std::optional<std::chrono::milliseconds> PageDelay(const httplib::Request& request) {
  if (!request.has_param("delay")) return std::chrono::milliseconds(0);
  const std::string text = request.get_param_value("delay");
  int64_t delay = -1;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), delay);
  if (status != std::errc() || end != text.data() + text.size() || delay < 0) return std::nullopt;
  return std::min(std::chrono::milliseconds(delay), kSlowReplyDelay);
}

void SetText(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text, "text/plain");
}

void SetJson(httplib::Response& response, const std::string& body) {
  response.set_content(body, "application/json; charset=utf-8");
}

void SetNotFound(httplib::Response& response) { SetText(response, 404, "not found\n"); }

// The type a file of the hostile pages is served as, by its suffix: pages, scripts and text
// show; anything else is a type no browser shows, which it would save.
std::string HostileFileType(const std::string& name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".txt")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

DemoServer::DemoServer(DemoOptions options) : options_(std::move(options)) {
  server_.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server_.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        return ApplyFault(request, response);
      });
  AddRoutes();
}

std::optional<int> DemoServer::Bind() {
  static constexpr char kHost[] = "127.0.0.1";
  if (options_.port == 0) {
    port_ = server_.bind_to_any_port(kHost);
    if (port_ <= 0) return std::nullopt;
  } else {
    if (!server_.bind_to_port(kHost, options_.port)) return std::nullopt;
    port_ = options_.port;
  }
  return port_;
}

bool DemoServer::SetFault(const std::string& path, const std::string& kind) {
  const auto fault = ParseFaultKind(kind);
  if (fault) faults_.Set(path, *fault);
  return fault.has_value();
}

bool DemoServer::Serve() {
  const bool served = server_.listen_after_bind();
  serve_ended_ = true;
  return served || stopping_;
}

void DemoServer::Stop() {
  stopping_ = true;
  page_orders_.Close();
  // A stop that comes before the accept loop runs would be lost.
  while (!server_.is_running() && !serve_ended_) std::this_thread::sleep_for(kStopPollInterval);
  server_.stop();
}

void DemoServer::AddRoutes() {
  AddPageRoute("/", "login.html");
  AddPageRoute("/login.html", "login.html");
  AddPageRoute("/game/play", "game.html");
  AddPageRoute("/gm/chat", "gm_chat.html");
  AddPageRoute("/forum.html", "forum.html");
  AddPageRoute("/frame.html", "frame.html");
  // Under the game header too, so that the game window opens it as its game page.
  AddPageRoute("/windows.html", "windows.html");
  AddPageRoute("/game/play/windows.html", "windows.html");
  AddPageRoute("/report.js", "report.js", "text/javascript; charset=utf-8");
  // Under the game header too, so that the game window opens one as its game page.
  AddHostileRoute("/hostile/");
  AddHostileRoute("/game/play/hostile/");
  AddPageRoute("/orders.js", "orders.js", "text/javascript; charset=utf-8");

  server_.Get("/api/", [this](const httplib::Request& request, httplib::Response& response) {
    const SignedQuery query = {request.get_param_value("platform"), request.get_param_value("gkey"),
                               request.get_param_value("skey"), request.get_param_value("type"),
                               request.get_param_value("sign")};
    const std::string chat_address =
        "http://" + options_.chat_host + ":" + std::to_string(port_) + "/gm/chat";
    SetJson(response, SignedQueryReply(query, options_.secret, chat_address));
  });
  server_.Get(R"(/api/(.+))", [](const httplib::Request& request, httplib::Response& response) {
    SetJson(response, ServerNameReply(request.matches[1]));
  });

  server_.Get("/update/version.txt", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(options_.update_version + "\r\n", "text/plain");
  });
  AddFileRoute("/update/launcher", options_.update_exe);
  AddFileRoute("/update/launcher.sig", options_.update_sig);

  AddControlRoutes();
}

void DemoServer::AddControlRoutes() {
  server_.Post("/_fault", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.get_param_value("path");
    if (path.empty() || !SetFault(path, request.get_param_value("kind"))) {
      SetText(response, 400, "needs a path and a known kind\n");
      return;
    }
    response.set_content("ok\n", "text/plain");
  });
  server_.Get("/_requests", [this](const httplib::Request&, httplib::Response& response) {
    Json::Value targets(Json::arrayValue);
    {
      const std::lock_guard lock(requests_mutex_);
      for (const std::string& target : requests_) targets.append(target);
    }
    SetJson(response, JsonText(targets));
  });
  // A page reports with the fields of a query (GET) or of a form (POST).
  const auto report = [this](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    if (!page_log_.Add(request.params)) {
      SetText(response, 400, "a report needs fields\n");
      return;
    }
    response.status = 204;
  };
  server_.Get("/report", report);
  server_.Post("/report", report);
  server_.Get("/_log", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(page_log_.JsonLines(), "application/x-ndjson; charset=utf-8");
  });
  server_.Post("/_orders", [this](const httplib::Request& request, httplib::Response& response) {
    if (!page_orders_.Add(request.get_param_value("page"), request.get_param_value("order"))) {
      SetText(response, 400, "needs a page and an order: a JSON object with a \"call\"\n");
      return;
    }
    response.set_content("ok\n", "text/plain");
  });
  server_.Get("/orders", [this](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    const std::optional<std::string> order =
        page_orders_.Take(request.get_param_value("page"), kOrderWait);
    if (order) {
      SetJson(response, *order);
    } else {
      response.status = 204;
    }
  });
}

void DemoServer::AddPageRoute(const std::string& path, const std::string& file_name,
                              const std::string& type) {
  server_.Get(
      path, [this, file_name, type](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::chrono::milliseconds> delay = PageDelay(request);
        if (!delay) {
          SetText(response, 400, "delay takes milliseconds\n");
          return;
        }
        Wait(*delay);
        const auto page = ReadWholeFile(options_.pages_dir + "/" + file_name);
        if (page) {
          response.set_content(*page, type);
        } else {
          SetNotFound(response);
        }
      });
}

// Every file of the pages' hostile/ folder (the folder itself: its index); one whose name holds
// ".attachment." comes as an attachment, which a browser saves rather than shows. Names of
// letters, digits, "_" and "-" with dotted suffixes only, so that no request leaves the folder.
void DemoServer::AddHostileRoute(const std::string& prefix) {
  server_.Get(
      prefix + R"(([A-Za-z0-9_-]+(\.[A-Za-z0-9]+)+)?)",
      [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1].length() > 0 ? std::string(request.matches[1])
                                                                 : std::string("index.html");
        const auto file = ReadWholeFile(options_.pages_dir + "/hostile/" + name);
        if (!file) return SetNotFound(response);
        if (name.find(".attachment.") != std::string::npos) {
          response.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        }
        response.set_header("Cache-Control", "no-store");
        response.set_content(*file, HostileFileType(name));
      });
}

void DemoServer::AddFileRoute(const std::string& path, const std::string& file_name) {
  server_.Get(path, [file_name](const httplib::Request&, httplib::Response& response) {
    const auto bytes = file_name.empty() ? std::nullopt : ReadWholeFile(file_name);
    if (bytes) {
      response.set_content(*bytes, "application/octet-stream");
    } else {
      SetNotFound(response);
    }
  });
}

HandlerResponse DemoServer::ApplyFault(const httplib::Request& request,
                                       httplib::Response& response) {
  if (IsControlPath(request.path)) return HandlerResponse::Unhandled;
  {
    const std::lock_guard lock(requests_mutex_);
    requests_.push_back(request.target);
  }
  switch (faults_.Get(request.path)) {
    case FaultKind::kNone:
      return HandlerResponse::Unhandled;
    case FaultKind::kNotFound:
      SetNotFound(response);
      return HandlerResponse::Handled;
    case FaultKind::kServerError:
      response.status = 500;
      response.set_content("internal server error\n", "text/plain");
      return HandlerResponse::Handled;
    case FaultKind::kNotJson:
      response.set_content("<html><body>maintenance</body></html>\n", "text/html");
      return HandlerResponse::Handled;
    case FaultKind::kDeepJson:
      SetJson(response, NestedObjectsReply(kDeepReplyDepth));
      return HandlerResponse::Handled;
    case FaultKind::kSlow:
      Wait(kSlowReplyDelay);
      return HandlerResponse::Unhandled;
    case FaultKind::kLate:
      Wait(kLateReplyDelay);
      return HandlerResponse::Unhandled;
    case FaultKind::kTrickle:
      Trickle(response);
      return HandlerResponse::Handled;
  }
  return HandlerResponse::Unhandled;
}

void DemoServer::Wait(std::chrono::milliseconds span) const {
  const auto until = std::chrono::steady_clock::now() + span;
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(kStopPollInterval);
  }
}

void DemoServer::Trickle(httplib::Response& response) const {
  response.set_content_provider(
      kTrickleBytes, "text/plain", [this](size_t offset, size_t length, httplib::DataSink& sink) {
        const auto until = std::chrono::steady_clock::now() + kTrickleInterval;
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(kStopPollInterval);
        }
        if (stopping_) return false;
        const std::string piece(std::min(kTrickleStep, length),
                                static_cast<char>('0' + offset % 10));
        return sink.write(piece.data(), piece.size());
      });
}

}  // namespace demo
