/*
 * Drives the packed client from outside and watches it through the X display, the demo platform's
 * reports, its standard error and /proc. A test changes the copied skin first, then Launch packs
 * it, reads back its links and starts the process; Start also waits for the launcher window.
 * Clicks are worked out from a page's reported layout, moved by the html area's place in the
 * window and by the window's place on the screen. Results come from polling up to a limit, so most
 * helpers return false, 0 or an empty optional on a timeout instead of failing the test
 * themselves.
 */
#include "client_e2e_test.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "support/demo_settings.h"
#include "support/json_document.h"
#include "support/launcher_tool_run.h"
#include "support/rgba_png.h"

namespace launcher::testing {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// Launch puts the fixture's own bin directory before this, so the recording xdg-open is found
// first.
std::string SystemPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/bin:/bin";
}

// On weston's Xwayland the client starts as a Wayland session starts it: with the compositor
// named and the choice of X11 left to the client itself.
void AddWaylandSession(const XvfbDisplay& display,
                       std::map<std::string, std::optional<std::string>>& environment) {
  if (display.wayland_display().empty()) return;
  environment["WAYLAND_DISPLAY"] = display.wayland_display();
  environment["XDG_RUNTIME_DIR"] = display.runtime_dir();
  // An empty optional stands for a variable to be removed. This undoes the "x11" that Launch has
  // set, so the call must come after those defaults.
  environment["GDK_BACKEND"] = std::nullopt;
}

// The program a process runs; empty when the process has gone or is not ours to read.
fs::path ProgramOf(const fs::path& process) {
  std::error_code error;
  // The error_code overload does not throw, which matters because entries of /proc can vanish
  // during a scan and many of them are not processes.
  fs::path program = fs::read_symlink(process / "exe", error);
  return error ? fs::path() : program;
}

// The parent's id comes after the command's name, which is in parentheses and may hold any.
std::string ParentOf(const fs::path& process) {
  const std::string line = ReadFileText(process / "stat");
  // Searching from the end copes with a name that holds parentheses itself: in "12 (a) b) S 7" the
  // text after the last one is " S 7", so the parent is "7".
  const size_t name_end = line.rfind(')');
  if (name_end == std::string::npos) return {};
  std::istringstream fields(line.substr(name_end + 1));
  std::string state;
  std::string parent;
  fields >> state >> parent;
  return parent;
}

}  // namespace

// Pixels come row by row from the top left, so two regions compare equal only when taken with the
// same width and height.
Pixels Region(const Screenshot& shot, const XRect& rect) {
  Pixels pixels;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) pixels.push_back(shot.At(x, y));
  }
  return pixels;
}

// Columns are scanned from the right and the first with a differing pixel ends the search. For
// kTitleText, x runs from 307 down to 68; text whose last column is 150 gives 151, and a box with
// background alone gives 68.
int TextEnd(const Screenshot& shot, const XRect& rect) {
  for (int x = rect.x + rect.width - 1; x >= rect.x; --x) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      if (!Near(shot.At(x, y), kTitleBackground, 24)) return x + 1;
    }
  }
  return rect.x;
}

// All four numbers must be read, so an empty or shortened text gives no rectangle. The separators
// are read as single characters without being compared with a comma, and text after the fourth
// number is ignored.
std::optional<XRect> ParsePlace(const std::string& text) {
  XRect rect;
  char comma = 0;
  std::istringstream in(text);
  if (!(in >> rect.x >> comma >> rect.y >> comma >> rect.width >> comma >> rect.height)) {
    return std::nullopt;
  }
  return rect;
}

// Copies the text line by line and sets the key once: in place when the section has it, otherwise
// at the section's end. Setting y to 2 in [a] of "[a]", "x=1", "[b]" puts "y=2" just before "[b]".
std::string WithSetting(const std::string& ini, const std::string& section, const std::string& key,
                        const std::string& value) {
  std::istringstream in(ini);
  std::string out;
  bool inside = false;
  bool done = false;
  for (std::string line; std::getline(in, line);) {
    const bool header = !line.empty() && line.front() == '[';
    // This must run before `inside` is updated: here it still tells whether the section that ends
    // at this header was the wanted one.
    if (header && inside && !done) {
      out += key + "=" + value + "\n";
      done = true;
    }
    if (header) inside = line == "[" + section + "]";
    // Matches only at the start of a line and without spaces before the equals sign; `done` leaves
    // later lines with the same key as they are.
    if (inside && !done && line.rfind(key + "=", 0) == 0) {
      line = key + "=" + value;
      done = true;
    }
    out += line + "\n";
  }
  // Reached when the wanted section is the last one, which needs just the line, or is absent,
  // which needs its header too.
  if (!done) out += (inside ? "" : "[" + section + "]\n") + key + "=" + value + "\n";
  return out;
}

std::string Described(const std::optional<XRect>& rect) {
  if (!rect) return "gone";
  return std::to_string(rect->x) + "," + std::to_string(rect->y) + " " +
         std::to_string(rect->width) + "x" + std::to_string(rect->height);
}

void ClientE2eTest::SetUp() {
  fs::create_directories(temp_ / "home/Desktop");
  fs::create_directories(temp_ / "run");
  fs::create_directories(temp_ / "bin");
  fs::copy(DEMO_SKIN_DIR, temp_ / "skin", fs::copy_options::recursive);
  // The demo skin names the demo platform's usual port; this one runs on a port of its own.
  WriteFileText(CgTxt(), WithDemoPlatformPort(ReadFileText(CgTxt()), platform_.port()));
  // The system browser: a program first on PATH that only records what it was given.
  const std::string opener = temp_ / "bin/xdg-open";
  // Each argument is appended as a line of its own, which is why Opened can read one address per
  // line in the order they were given.
  WriteFileText(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + XdgOpenRecord() + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
}

// A race does not stop the client (linux-tsan): the report on its standard error is the fault.
void ClientE2eTest::TearDown() {
  // Without a launch there is no standard error to look at.
  if (launcher_) {
    EXPECT_EQ(Err().find("WARNING: ThreadSanitizer"), std::string::npos) << Err();
  }
}

// Takes effect at the next Launch, which packs the skin; a client already running keeps what it
// was packed with.
void ClientE2eTest::SetSetting(const std::string& section, const std::string& key,
                               const std::string& value) {
  WriteFileText(CgTxt(), WithSetting(ReadFileText(CgTxt()), section, key, value));
}

bool ClientE2eTest::Launch(const std::vector<std::string>& arguments) {
  const std::string client = temp_ / "launcher";
  // The links are read from the packed file before the client starts, so HtmlArea and LinkOfType
  // work as soon as Launch has succeeded.
  if (!PackLauncher(temp_ / "skin", client) || !ReadLinks(client)) return false;
  std::vector<std::string> argv = wrapper_;
  argv.push_back(client);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::string home = temp_ / "home";
  ChildOptions options{
      .argv = argv,
      .environment = {{"HOME", home},
                      {"XDG_CONFIG_HOME", home + "/.config"},
                      {"XDG_CACHE_HOME", home + "/.cache"},
                      {"XDG_DATA_HOME", home + "/.local/share"},
                      {"DISPLAY", display_.name()},
                      {"WAYLAND_DISPLAY", std::nullopt},
                      {"GDK_BACKEND", "x11"},
                      {"NO_AT_BRIDGE", "1"},
                      {"DBUS_SESSION_BUS_ADDRESS", SessionBus()},
                      {"PATH", (temp_ / "bin") + ":" + SystemPath()},
                      {"LC_ALL", "C.UTF-8"},
                      // The toolkit's own input method, whatever else the machine has installed.
                      {"GTK_IM_MODULE", "gtk-im-context-simple"},
                      {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"},
                      {"TSAN_OPTIONS", "suppressions=" TSAN_SUPPRESSIONS ":print_suppressions=0"}},
      .directory = temp_ / "run",
      .stderr_path = ErrPath()};
  AddWaylandSession(display_, options.environment);
  // Applied last, so a test's own entries win over both the defaults and the Wayland session's.
  for (const auto& [name, value] : environment_) options.environment[name] = value;
  launcher_ = std::make_unique<ChildProcess>(options);
  return true;
}

// Sets window_, on which Origin and OnScreen depend. After a bare Launch it does not yet name this
// client's window.
bool ClientE2eTest::Start(const std::vector<std::string>& arguments) {
  if (!Launch(arguments)) return false;
  window_ = display_.FindByRole("launcher", kLimit);
  return window_ != 0;
}

bool ClientE2eTest::ReadLinks(const std::string& client) {
  const ChildResult config = RunLauncherTool({"config", client});
  Json::Value root;
  if (!ParseJson(config.out, root)) return false;
  links_.clear();
  int number = 0;
  for (const Json::Value& link : root["links"]) {
    // Counts every link, not just the buttons, because the face files are numbered by the link's
    // place in the list: a button that comes third reads 3_n.png.
    ++number;
    Link entry{
        link["type"].asInt(),
        {link["x"].asInt(), link["y"].asInt(), link["width"].asInt(), link["height"].asInt()}};
    // A button takes its normal face's size.
    if (entry.type >= 1 && entry.type <= 3) {
      const RgbaPicture face =
          ReadRgbaPng(temp_ / ("skin/config/" + std::to_string(number) + "_n.png"));
      entry.rect.width = face.width;
      entry.rect.height = face.height;
    }
    links_.push_back(entry);
  }
  return true;
}

// Gives the first link of the type and throws when there is none, so ReadLinks must have run. The
// reference points into links_ and does not outlive the next ReadLinks.
const Link& ClientE2eTest::LinkOfType(int type) const {
  for (const Link& link : links_) {
    if (link.type == type) return link;
  }
  throw std::runtime_error("no link of type " + std::to_string(type));
}

// Never the session bus of whoever runs the tests: a tray icon would show on their desktop.
std::string ClientE2eTest::SessionBus() const {
  return session_bus_.empty() ? "unix:path=" + (temp_ / "no-session-bus") : session_bus_;
}

std::string ClientE2eTest::Err() const { return ReadFileText(ErrPath()); }

// Asked anew each time, so a moved window is followed. Without a frame it is 0,0, and OnScreen
// then returns the window's coordinates unchanged.
Point ClientE2eTest::Origin() const {
  const std::optional<XRect> frame = display_.Frame(window_);
  return frame ? Point{frame->x, frame->y} : Point{};
}

Point ClientE2eTest::OnScreen(Point in_window) const {
  const Point origin = Origin();
  return {origin.x + in_window.x, origin.y + in_window.y};
}

// Returns the last colour seen even when the time runs out, so the caller must compare it again,
// as LoginPageShown does, and can show the actual colour in a failure.
uint32_t ClientE2eTest::AwaitPixel(Point screen, uint32_t colour, milliseconds limit) const {
  uint32_t seen = 0;
  WaitFor(
      [&] {
        seen = display_.Capture().At(screen.x, screen.y);
        return Near(seen, colour);
      },
      limit);
  return seen;
}

bool ClientE2eTest::LoginPageShown() const {
  const XRect area = HtmlArea();
  return Near(AwaitPixel(OnScreen({area.x + 5, area.y + 5}), kLoginPageColour), kLoginPageColour);
}

std::optional<Json::Value> ClientE2eTest::AwaitReport(
    const std::function<bool(const Json::Value&)>& matches, milliseconds limit) const {
  return AwaitReportAfter(0, matches, limit);
}

// Each poll fetches the whole list and starts at index `seen`: with 3 seen and 5 reports, only
// indexes 3 and 4 are tried.
std::optional<Json::Value> ClientE2eTest::AwaitReportAfter(
    size_t seen, const std::function<bool(const Json::Value&)>& matches, milliseconds limit) const {
  std::optional<Json::Value> found;
  WaitFor(
      [&] {
        const std::vector<Json::Value> reports = platform_.Reports();
        for (size_t i = seen; i < reports.size(); ++i) {
          if (matches(reports[i])) {
            found = reports[i];
            return true;
          }
        }
        return false;
      },
      limit);
  return found;
}

std::optional<Json::Value> ClientE2eTest::AwaitReport(const std::string& event,
                                                      const std::string& page,
                                                      const std::string& frame) const {
  // Searches from the first report on, so one from an earlier step matches at once. For a repeated
  // event, use AwaitReportAfter with a count taken before the step.
  return AwaitReport([&](const Json::Value& report) {
    return report["event"] == event && report["page"] == page && report["frame"] == frame;
  });
}

// Sizes are compared as text because the pages report them as strings. The place of "enter" is
// read from the field "place_enter"; when that field is missing, its text is empty and ParsePlace
// gives nothing.
std::optional<XRect> ClientE2eTest::AwaitPlace(const std::string& page, const std::string& frame,
                                               const std::string& id) const {
  const XRect area = HtmlArea();
  const std::optional<Json::Value> layout = AwaitReport([&](const Json::Value& report) {
    return (report["event"] == "load" || report["event"] == "resize") && report["page"] == page &&
           report["frame"] == frame && report["width"] == std::to_string(area.width) &&
           report["height"] == std::to_string(area.height);
  });
  if (!layout) return std::nullopt;
  return ParsePlace((*layout)["place_" + id].asString());
}

bool ClientE2eTest::ClickAt(Point screen, int button) const {
  return display_.MovePointer(screen.x, screen.y) && display_.Click(button);
}

// A control at 100,40 of size 80x20 in an html area at 10,50 has its middle at 150,100 in the
// window; OnScreen then adds the window's corner.
std::optional<Point> ClientE2eTest::ControlInHtmlArea(const std::string& page,
                                                      const std::string& id) const {
  const std::optional<XRect> control = AwaitPlace(page, "top", id);
  if (!control) return std::nullopt;
  const XRect area = HtmlArea();
  return OnScreen(
      {area.x + control->x + control->width / 2, area.y + control->y + control->height / 2});
}

// A client that is still running at the limit gives no status, and one ended by a signal fails
// WIFEXITED; both count as not clean.
bool ClientE2eTest::EndsCleanly() const {
  const std::optional<int> status = launcher_->Wait(kLimit);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool ClientE2eTest::StillRunning() const { return !launcher_->Wait(0ms).has_value(); }

bool ClientE2eTest::UseLoginControl(const LoginUse& use) {
  return Start({Url(use.start_path)}) && LoginPageShown() && UseShownLoginControl(use);
}

bool ClientE2eTest::UseShownLoginControl(const LoginUse& use) {
  const std::optional<XRect> control = AwaitPlace("/login.html", use.frame, use.control);
  if (!control) return false;
  Point in_area = {control->x + control->width / 2, control->y + control->height / 2};
  // A control in the inner frame reports its place relative to that frame, so the place of the
  // "login" element in the outer page is added: 20,30 in a frame at 100,50 becomes 120,80.
  if (use.frame == "sub") {
    const std::optional<XRect> frame = AwaitPlace("/frame.html", "top", "login");
    if (!frame) return false;
    in_area = {in_area.x + frame->x, in_area.y + frame->y};
  }
  const XRect area = HtmlArea();
  if (!ClickAt(OnScreen({area.x + in_area.x, area.y + in_area.y}))) return false;
  // Keys go in only after the click, which puts the focus on the control.
  if (!use.keys.empty() && !display_.Keys(use.keys)) return false;
  return AwaitReport(use.event, "/login.html", use.frame).has_value();
}

std::vector<int> ClientE2eTest::ClientPids() const {
  const fs::path client = temp_ / "launcher";
  std::vector<int> pids;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    // The number is parsed only after the program has matched, so names such as "self" or
    // "meminfo" do not reach stoi. The link in /proc holds the resolved path, so temp_ must not
    // lead through a symbolic link.
    if (ProgramOf(entry.path()) == client) pids.push_back(std::stoi(entry.path().filename()));
  }
  return pids;
}

// Counts a process only if its parent runs some other program. When client 100 has forked 101 and
// that has not yet run its own program, ClientPids gives both, but 101 has a client as parent and
// the count is 1.
int ClientE2eTest::ClientProcesses() const {
  const fs::path client = temp_ / "launcher";
  int clients = 0;
  for (const int pid : ClientPids()) {
    const std::string parent = ParentOf(fs::path("/proc") / std::to_string(pid));
    // A process gone meanwhile is no longer counted.
    if (!parent.empty() && ProgramOf(fs::path("/proc") / parent) != client) ++clients;
  }
  return clients;
}

void ClientE2eTest::EndClients() const {
  // The result is ignored because a process may have ended since it was listed.
  for (const int pid : ClientPids()) kill(pid, SIGKILL);
}

// The old launcher's window must be gone before this is called, or the search may find that one
// and the process ids will be equal.
bool ClientE2eTest::RelaunchedIntoTheLauncher() const {
  const XWindowId launcher = display_.FindByRole("launcher", kLimit);
  if (launcher == 0) return false;
  const std::string pid = display_.Property(launcher, "_NET_WM_PID");
  const bool new_process = !pid.empty() && std::stoi(pid) != launcher_->pid();
  // Sent to whichever process owns the window found, even when it turns out not to be a new one.
  if (!pid.empty()) kill(std::stoi(pid), SIGTERM);
  return new_process;
}

bool ClientE2eTest::Requested(const std::string& target_prefix) const {
  for (const std::string& target : platform_.Requests()) {
    if (target.rfind(target_prefix, 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> ClientE2eTest::Opened() const {
  std::vector<std::string> addresses;
  if (!fs::exists(XdgOpenRecord())) return addresses;
  std::istringstream record(ReadFileText(XdgOpenRecord()));
  for (std::string line; std::getline(record, line);) addresses.push_back(line);
  return addresses;
}

std::vector<std::string> ClientE2eTest::UseNewWindowControls(
    const std::function<std::optional<Point>(const std::string& id)>& where) const {
  // Each web address comes after the clicks before it: nothing they opened can come later.
  size_t expected = 0;
  for (const std::string id : {"script-window", "file-window", "top-up", "forum"}) {
    const std::optional<Point> control = where(id);
    if (!control || !ClickAt(*control)) return Opened();
    if (id == "top-up" || id == "forum") {
      ++expected;
      // Waits for one address after "top-up" and two after "forum". A timeout is not reported
      // here; it shows as a missing address in the returned list.
      WaitFor([&] { return Opened().size() >= expected; }, kLimit);
    }
  }
  return Opened();
}

// Each step needs the one before it: the login is reported, the game window appears, then its page
// reports its load. The 0 returned does not tell which of them failed.
XWindowId ClientE2eTest::EnterGame() {
  if (!UseLoginControl(kSubmitLogin)) return 0;
  const XWindowId game = GameWindow(kLimit);
  if (game == 0 || !AwaitReport("load", "/game/play").has_value()) return 0;
  return game;
}

}  // namespace launcher::testing
