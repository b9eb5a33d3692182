/*
 * Starts the demo platform server as a child process, learns its port from its first output line,
 * and then controls it over loopback HTTP. The constructor returns only once the port is known, so
 * the other methods can connect straight away. Each call opens its own client and throws when no
 * reply arrives or the status is not 200, so a broken setup stops the test at its source.
 */
#include "support/demo_platform_process.h"

#include <httplib.h>
#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace launcher::testing {

namespace {

std::string GetControlPath(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  auto result = client.Get(path);
  if (!result || result->status != 200) throw std::runtime_error("could not read " + path);
  return result->body;
}

}  // namespace

DemoPlatformProcess::DemoPlatformProcess(const std::vector<std::string>& options) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  // Port 0 lets the system pick a free port, so tests running side by side do not collide; the
  // port picked is read back below.
  std::vector<std::string> words = {DEMO_PLATFORM_BINARY, "--port", "0"};
  words.insert(words.end(), options.begin(), options.end());
  pid_ = fork();
  if (pid_ == 0) {
    // The server's standard output becomes the pipe. Both original descriptors are then closed, as
    // the copy on STDOUT_FILENO is enough.
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its own write end: otherwise fgets would never see end of file if the
  // child died without printing, and would block forever.
  close(pipe_fds[1]);
  // The server's first line names its port once it accepts connections.
  FILE* out = fdopen(pipe_fds[0], "r");
  char line[256] = {};
  const bool got_line = out != nullptr && std::fgets(line, sizeof line, out) != nullptr;
  if (out != nullptr) std::fclose(out);
  // A destructor does not run for an object whose constructor throws, so the child is killed and
  // reaped here before the exception leaves.
  if (!got_line || std::sscanf(line, "listening on 127.0.0.1:%d", &port_) != 1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("demo platform did not start");
  }
}

// SIGTERM lets the server shut down by itself; the wait then has no time limit and reaps it.
DemoPlatformProcess::~DemoPlatformProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string DemoPlatformProcess::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

// Both values travel as form fields, so the client encodes special characters in the path.
void DemoPlatformProcess::SetFault(const std::string& path, const std::string& kind) const {
  httplib::Client client("127.0.0.1", port_);
  auto result = client.Post("/_fault", httplib::Params{{"path", path}, {"kind", kind}});
  if (!result || result->status != 200) throw std::runtime_error("could not set a fault");
}

void DemoPlatformProcess::Order(const std::string& page, const Json::Value& order) const {
  httplib::Client client("127.0.0.1", port_);
  Json::StreamWriterBuilder writer;
  // Empty indentation makes the writer put the whole order on one line.
  writer["indentation"] = "";
  auto result = client.Post(
      "/_orders", httplib::Params{{"page", page}, {"order", Json::writeString(writer, order)}});
  if (!result || result->status != 200) throw std::runtime_error("could not give an order");
}

// Throws when the reply does not parse or is not an array; a server that has had no requests to
// list may answer with an empty array, which gives an empty vector.
std::vector<std::string> DemoPlatformProcess::Requests() const {
  Json::Value root;
  Json::Reader reader;
  if (!reader.parse(GetControlPath(port_, "/_requests"), root) || !root.isArray()) {
    throw std::runtime_error("request list is not a JSON array");
  }
  std::vector<std::string> targets;
  for (const Json::Value& target : root) targets.push_back(target.asString());
  return targets;
}

std::vector<Json::Value> DemoPlatformProcess::Reports() const {
  std::istringstream lines(GetControlPath(port_, "/_log"));
  std::vector<Json::Value> reports;
  Json::Reader reader;
  // The log holds one JSON object per line. An empty log gives no reports, and a final newline
  // adds no extra line, but a blank line in between fails to parse and throws with its text.
  for (std::string line; std::getline(lines, line);) {
    Json::Value report;
    if (!reader.parse(line, report) || !report.isObject()) {
      throw std::runtime_error("a report is not a JSON object: " + line);
    }
    reports.push_back(std::move(report));
  }
  return reports;
}

}  // namespace launcher::testing
