/*
 * Runs an X server for a test as a child process, watches it over an Xlib connection and sends
 * input to it through xdotool. The constructor starts the chosen server, learns its display number
 * from a pipe or a log, connects, and only then starts openbox, which needs that display. Startup
 * and window searches poll through WaitFor with a limit, because the other processes act in their
 * own time. Window queries share one tree walk and one property reader, and treat a window that
 * vanished as no match. The connections opened here are listed under a mutex, so that the
 * process-wide X error handler can tell their errors from those of others.
 */
#include "support/xvfb_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace launcher::testing {

namespace {

using std::chrono::milliseconds;

// Also bounds the wait for the tray, the compositor and the backdrop, not just for the servers.
constexpr milliseconds kStartLimit{20000};
constexpr milliseconds kStopLimit{5000};
constexpr milliseconds kToolLimit{10000};

// Xvfb writes the display number it chose, then a newline, once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Polling in slices of 100 ms lets the loop check its deadline even when the server writes
    // nothing.
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    // End of file means that the write end was closed before the newline came, as when the server
    // exits early. Digits read so far are dropped, since the number may be incomplete: "9", "9",
    // newline gives "99", but "9" and then end of file gives an empty string.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

// A window can vanish between two requests about it; the error that follows is no failure of
// the test. The handler is the process's, so errors of other connections (GTK's, in a test that
// runs the backend in-process) go on to the handler that was there before.
std::mutex fixture_connections_mutex;
// Guarded by the mutex above; a connection counts as the fixture's own while it is in this list.
std::vector<Display*> fixture_connections;
XErrorHandler previous_error_handler = nullptr;

// Returning 0 lets the failed request come back to its caller as a failure status, which is why
// the queries below check their results. The lock covers just the lookup and is released before
// the earlier handler runs, so that handler is not called with the mutex held.
int IgnoreFixtureErrors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(fixture_connections_mutex);
    if (std::find(fixture_connections.begin(), fixture_connections.end(), display) !=
        fixture_connections.end()) {
      return 0;
    }
  }
  return previous_error_handler != nullptr ? previous_error_handler(display, error) : 0;
}

void RegisterConnection(Display* display) {
  std::lock_guard lock(fixture_connections_mutex);
  if (fixture_connections.empty()) previous_error_handler = XSetErrorHandler(IgnoreFixtureErrors);
  fixture_connections.push_back(display);
}

void UnregisterConnection(Display* display) {
  std::lock_guard lock(fixture_connections_mutex);
  std::erase(fixture_connections, display);
}

// The margins come from the options; the rest is fixed so that tests behave the same each time.
// New windows take the focus, moving the pointer does not change it, and a single desktop keeps
// _NET_WORKAREA to one set of four numbers.
std::string OpenboxConfig(const XvfbOptions& options) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
         "  <margins><top>" +
         std::to_string(options.margin_top) + "</top><bottom>" +
         std::to_string(options.margin_bottom) + "</bottom><left>" +
         std::to_string(options.margin_left) + "</left><right>" +
         std::to_string(options.margin_right) +
         "</right></margins>\n"
         "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
         "  <desktops><number>1</number></desktops>\n"
         "</openbox_config>\n";
}

// No panel: what a window may cover is the whole monitor.
constexpr const char* kWestonConfig =
    "[core]\nidle-time=0\n"
    "[shell]\npanel-position=none\n";

// The number in weston's "xserver listening on display :N", empty until it is there.
std::string XwaylandDisplayNumber(const std::string& log) {
  const std::string announcement = "xserver listening on display :";
  const size_t at = log.find(announcement);
  if (at == std::string::npos) return {};
  const size_t start = at + announcement.size();
  const size_t end = log.find_first_not_of("0123456789", start);
  // Digits that run to the end of the log may be half of a number still being written, so they
  // count as not there yet. A log ending in "display :1" gives nothing, while "display :12"
  // followed by a newline gives "12".
  if (end == std::string::npos) return {};
  return log.substr(start, end - start);
}

// Xvfb makes the folder of X sockets itself; weston fails without it.
void MakeXSocketFolder() {
  const std::filesystem::path folder = "/tmp/.X11-unix";
  std::error_code error;
  // False when the folder already exists or cannot be made; either way its permissions are left
  // alone.
  if (!std::filesystem::create_directory(folder, error)) return;
  // Set explicitly because the umask applies to the mode create_directory uses. The result is mode
  // 1777: everyone may add sockets, and the sticky bit keeps users from removing each other's.
  std::filesystem::permissions(folder,
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
}

// Does nothing for a process that was never started, so callers need not check. The pointer is
// null afterwards, which lets StartCompositor launch a new one after StopCompositor.
void Stop(std::unique_ptr<ChildProcess>& process) {
  if (!process) return;
  kill(process->pid(), SIGTERM);
  process->Wait(kStopLimit);
  process.reset();
}

}  // namespace

// Compares blue, green and red in turn, at shifts 0, 8 and 16; bits above the low 24 are ignored.
// With tolerance 8, 0x182030 is near 0x102030 (red differs by 8), but 0x192030 is not (by 9).
bool Near(uint32_t colour, uint32_t expected, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((colour >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// The condition is tested before the clock, so it is tried at least once even with a limit of
// zero. The limit does not interrupt a running call: a slow condition can make the wait longer.
bool WaitFor(const std::function<bool()>& done, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

XvfbDisplay::XvfbDisplay(const XvfbOptions& options) {
  const bool weston = options.server == XServer::kWestonXwayland;
  switch (options.server) {
    case XServer::kXvfb:
      name_ = StartXvfb(options);
      break;
    case XServer::kWestonXwayland:
      name_ = StartWeston(options);
      break;
    case XServer::kXorgMonitors:
      name_ = StartXorgMonitors(options);
      break;
  }
  connection_ = XOpenDisplay(name_.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to " + name_);
  RegisterConnection(connection_);
  // Weston manages X windows itself, and a display can have only one window manager, so openbox is
  // left out there.
  if (options.window_manager && !weston) StartWindowManager(options);
}

std::string XvfbDisplay::StartXvfb(const XvfbOptions& options) {
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height);
  return StartReportingItsDisplay([&](const std::string& fd) -> std::vector<std::string> {
    // The depth of 24 matters: ShowBackdrop and Capture treat pixel values as 0xRRGGBB. The
    // default options give "1024x768x24".
    return {"/usr/bin/Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", screen + "x24"};
  });
}

std::string XvfbDisplay::StartXorgMonitors(const XvfbOptions& options) {
  // The options give the size of the whole screen, the script takes that of one monitor: 1024x768
  // with two monitors becomes "512x768". The division drops a remainder, so a width of 1000 over
  // three monitors gives 333 each.
  const std::string monitor =
      std::to_string(options.width / options.monitors) + "x" + std::to_string(options.height);
  return StartReportingItsDisplay([&](const std::string& fd) -> std::vector<std::string> {
    return {PROJECT_SOURCE_DIR "/tests/support/xorg_monitors.sh", fd, scratch_ / "xorg",
            std::to_string(options.monitors), monitor};
  });
}

std::string XvfbDisplay::StartReportingItsDisplay(
    const std::function<std::vector<std::string>(const std::string& fd)>& command) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // Only the read end is closed on exec; the write end has to stay open in the child, because the
  // server is told its number on the command line and writes to it.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // The server picks a free display number itself, race-free.
  const std::string errors = scratch_ / "server.err";
  server_ = std::make_unique<ChildProcess>(
      ChildOptions{.argv = command(std::to_string(fds[1])), .stderr_path = errors});
  // The parent must give up its copy of the write end before reading. Otherwise a server that
  // exits early would never cause an end of file, and the read would last until the start limit.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty())
    throw std::runtime_error("the X server did not start: " + ReadFileText(errors));
  return ":" + number;
}

// Weston picks a free display number itself and names it in its log; it starts Xwayland when
// the first X client connects.
std::string XvfbDisplay::StartWeston(const XvfbOptions& options) {
  MakeXSocketFolder();
  runtime_dir_ = scratch_ / "runtime";
  std::filesystem::create_directory(runtime_dir_);
  // XDG_RUNTIME_DIR is meant to be accessible to its owner alone.
  std::filesystem::permissions(runtime_dir_, std::filesystem::perms::owner_all);
  wayland_display_ = "wayland-0";
  const std::string config = scratch_ / "weston.ini";
  WriteFileText(config, kWestonConfig);
  const std::string log = scratch_ / "weston.log";
  server_ = std::make_unique<ChildProcess>(ChildOptions{
      .argv = {"/usr/bin/weston", "--backend=headless-backend.so", "--xwayland",
               "--socket=" + wayland_display_, "--width=" + std::to_string(options.width),
               "--height=" + std::to_string(options.height), "--config=" + config},
      .environment = {{"XDG_RUNTIME_DIR", runtime_dir_},
                      {"HOME", scratch_.path().string()},
                      {"WAYLAND_DISPLAY", std::nullopt},
                      {"DISPLAY", std::nullopt}},
      .stderr_path = log});
  std::string number;
  // The condition stores what it finds in number, so the check below tells success from a timeout
  // without the return value. The log is read again in full at each try.
  WaitFor([&] { return !(number = XwaylandDisplayNumber(ReadFileText(log))).empty(); },
          kStartLimit);
  if (number.empty())
    throw std::runtime_error("weston did not start Xwayland: " + ReadFileText(log));
  return ":" + number;
}

// The clients stop first, while their server still runs. The connection is closed before the
// server stops, because Xlib's default answer to a lost connection is to exit the process, which
// would end the test run.
XvfbDisplay::~XvfbDisplay() {
  Stop(tray_host_);
  Stop(compositor_);
  Stop(window_manager_);
  UnregisterConnection(connection_);
  XCloseDisplay(connection_);
  Stop(server_);
}

void XvfbDisplay::StartWindowManager(const XvfbOptions& options) {
  const std::string config = scratch_ / "openbox.xml";
  WriteFileText(config, OpenboxConfig(options));
  window_manager_ = std::make_unique<ChildProcess>(
      ChildOptions{.argv = {"/usr/bin/openbox", "--sm-disable", "--config-file", config},
                   .environment = {{"DISPLAY", name_}, {"HOME", scratch_.path().string()}}});
  // The work area is the last thing openbox publishes while it starts.
  if (!WaitFor([&] { return !RootProperty("_NET_WORKAREA").empty(); }, kStartLimit)) {
    throw std::runtime_error("openbox did not start");
  }
}

// A compositing manager owns the selection _NET_WM_CM_Sn for its screen n; only screen 0 is looked
// at here, as for the tray below.
bool XvfbDisplay::CompositorRunning() const { return SelectionOwned("_NET_WM_CM_S0"); }

bool XvfbDisplay::SelectionOwned(const char* selection) const {
  return XGetSelectionOwner(connection_, XInternAtom(connection_, selection, False)) != None;
}

// A second call starts no second tray while the first is held; it just waits for the selection
// again.
bool XvfbDisplay::StartTrayHost() {
  if (!tray_host_) {
    tray_host_ = std::make_unique<ChildProcess>(ChildOptions{
        .argv = {"/usr/bin/trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                 "--width", "96", "--height", "32", "--SetDockType", "true", "--SetPartialStrut",
                 "false", "--transparent", "false"},
        .environment = {{"DISPLAY", name_}, {"HOME", scratch_.path().string()}}});
  }
  return WaitFor([&] { return SelectionOwned("_NET_SYSTEM_TRAY_S0"); }, kStartLimit);
}

bool XvfbDisplay::StartCompositor() {
  if (!compositor_) {
    compositor_ =
        std::make_unique<ChildProcess>(ChildOptions{.argv = {"/usr/bin/xcompmgr", "-d", name_}});
  }
  return WaitFor([&] { return CompositorRunning(); }, kStartLimit);
}

// Waits for the selection to be released as well, so that a caller who goes on after true finds
// the screen uncomposited. With no compositor started, it is true at once if the selection is
// free.
bool XvfbDisplay::StopCompositor() {
  Stop(compositor_);
  return WaitFor([&] { return !CompositorRunning(); }, kStopLimit);
}

Screenshot XvfbDisplay::Capture() const {
  const Window root = DefaultRootWindow(connection_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(connection_, root, &attributes);
  Screenshot shot;
  XImage* image = XGetImage(connection_, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // A failed capture is a Screenshot of size 0 with no pixels, so check the width before calling
  // At.
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.reserve(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      shot.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return shot;
}

XWindowId XvfbDisplay::ShowBackdrop(uint32_t colour) {
  const int screen = DefaultScreen(connection_);
  XSetWindowAttributes attributes{};
  // Keeps the window manager from framing, moving or stacking the window, so it stays at 0,0 and
  // covers the whole screen.
  attributes.override_redirect = True;
  // The default visual is 24-bit TrueColor: the pixel value is the colour.
  attributes.background_pixel = colour;
  const Window backdrop =
      XCreateWindow(connection_, DefaultRootWindow(connection_), 0, 0,
                    static_cast<unsigned>(DisplayWidth(connection_, screen)),
                    static_cast<unsigned>(DisplayHeight(connection_, screen)), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(connection_, backdrop);
  // Lowering puts it beneath the windows that exist now; windows mapped later normally come in on
  // top. Nothing here destroys the window: it lasts until the connection closes.
  XLowerWindow(connection_, backdrop);
  XSync(connection_, False);
  return WaitFor([&] { return IsOnScreen(backdrop); }, kStartLimit) ? backdrop : 0;
}

std::vector<XWindowId> XvfbDisplay::MappedTopLevels() const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<XWindowId> mapped;
  if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count) ==
      0) {
    return mapped;
  }
  // XQueryTree lists children from the bottom of the stack to the top, and the result keeps that
  // order.
  for (unsigned i = 0; i < count; ++i) {
    if (IsOnScreen(children[i])) mapped.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return mapped;
}

XvfbDisplay::PointerState XvfbDisplay::QueryPointer() const {
  PointerState state;
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  // The child reported for the root is the top-level window that holds the pointer, or 0 over the
  // bare root. With a window manager this is normally the frame, not the client inside it. The
  // window-relative x and y are not used, as they equal the root position here.
  XQueryPointer(connection_, DefaultRootWindow(connection_), &root, &child, &state.position.first,
                &state.position.second, &x, &y, &mask);
  state.top_level = child;
  return state;
}

std::pair<int, int> XvfbDisplay::PointerPosition() const { return QueryPointer().position; }

XWindowId XvfbDisplay::TopLevelUnderPointer() const { return QueryPointer().top_level; }

// Runs one xdotool command against this display, whatever DISPLAY the test itself has. A nonzero
// exit code gives false.
bool XvfbDisplay::Xdotool(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), "/usr/bin/xdotool");
  const ChildResult result =
      RunChild({.argv = std::move(arguments), .environment = {{"DISPLAY", name_}}}, kToolLimit);
  return result.exit_code == 0;
}

bool XvfbDisplay::MovePointer(int x, int y) const {
  // xdotool's --sync waits for the pointer to move, which it never does when it is there.
  if (PointerPosition() == std::pair{x, y}) return true;
  return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

bool XvfbDisplay::Press(int button) const { return Xdotool({"mousedown", std::to_string(button)}); }

bool XvfbDisplay::Release(int button) const { return Xdotool({"mouseup", std::to_string(button)}); }

bool XvfbDisplay::Click(int button, int repeat) const {
  // The delay is 50 ms between repeated clicks, so a repeat of 2 is close enough together to be
  // taken as a double click by usual settings.
  return Xdotool(
      {"click", "--repeat", std::to_string(repeat), "--delay", "50", std::to_string(button)});
}

bool XvfbDisplay::Keys(const std::string& keys) const { return Xdotool({"key", keys}); }

bool XvfbDisplay::KeyDown(const std::string& keys) const { return Xdotool({"keydown", keys}); }

bool XvfbDisplay::KeyUp(const std::string& keys) const { return Xdotool({"keyup", keys}); }

bool XvfbDisplay::Focus(XWindowId window) const {
  // Activation is a request to the window manager, so it needs one that supports
  // _NET_ACTIVE_WINDOW; --sync waits until the window is active.
  return Xdotool({"windowactivate", "--sync", std::to_string(window)});
}

bool XvfbDisplay::RequestClose(XWindowId window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager: the user asked
  // The message goes to the root with the substructure masks, which is where a window manager
  // listens for such requests. A true result means that the event was sent, not that the window
  // closed: the client may still ask or refuse.
  const Status sent = XSendEvent(connection_, DefaultRootWindow(connection_), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(connection_, False);
  return sent != 0;
}

XWindowId XvfbDisplay::FindByRole(const std::string& role, milliseconds limit) const {
  return FindClient("WM_WINDOW_ROLE", role, limit);
}

XWindowId XvfbDisplay::FindByTitle(const std::string& title, milliseconds limit) const {
  return FindClient("_NET_WM_NAME", title, limit);
}

XWindowId XvfbDisplay::FindClient(const std::string& property, const std::string& value,
                                  milliseconds limit) const {
  XWindowId found = 0;
  // A window manager puts each client inside a frame of its own.
  WaitFor(
      [&] {
        VisitWindows([&](XWindowId window) {
          // A match that is not viewable is passed over, so a hidden window with the same title
          // does not end the search; the next poll tries it again.
          if (Property(window, property) != value || !IsOnScreen(window)) return false;
          found = window;
          return true;
        });
        return found != 0;
      },
      limit);
  return found;
}

void XvfbDisplay::VisitWindows(const std::function<bool(XWindowId)>& visit) const {
  // Held in a std::function so that the lambda can call itself for the children.
  const std::function<bool(Window)> search = [&](Window window) {
    if (visit(window)) return true;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that vanished during the walk has no children to offer; its siblings are still
    // visited.
    if (XQueryTree(connection_, window, &root, &parent, &children, &count) == 0) return false;
    bool hit = false;
    // A hit ends the loop through its condition instead of a return, so that the child list is
    // still freed below.
    for (unsigned i = 0; i < count && !hit; ++i) hit = search(children[i]);
    if (children != nullptr) XFree(children);
    return hit;
  };
  search(DefaultRootWindow(connection_));
}

std::vector<XWindowId> XvfbDisplay::DockedTrayIcons() const {
  std::vector<XWindowId> icons = XEmbedWindows();
  std::erase_if(icons, [&](XWindowId window) { return !IsOnScreen(window); });
  return icons;
}

std::vector<XWindowId> XvfbDisplay::XEmbedWindows() const {
  std::vector<XWindowId> windows;
  VisitWindows([&](XWindowId window) {
    if (!Property(window, "_XEMBED_INFO").empty()) windows.push_back(window);
    // Never stops the walk, so that all matching windows are gathered and not just the first.
    return false;
  });
  return windows;
}

std::optional<XRect> XvfbDisplay::Frame(XWindowId window) const {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(connection_, window, &attributes) == 0) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which for a managed window is its
  // frame, so the window's own origin is translated to the root. A client at 4,24 in a borderless
  // frame at 100,50 is reported at 104,74. Width and height leave out the border.
  if (!XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y,
                             &child)) {
    return std::nullopt;
  }
  return XRect{x, y, attributes.width, attributes.height};
}

bool XvfbDisplay::IsOnScreen(XWindowId window) const {
  XWindowAttributes attributes{};
  // IsViewable requires the window and all its ancestors to be mapped. A window covered by others
  // still counts.
  return XGetWindowAttributes(connection_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::string XvfbDisplay::Property(XWindowId window, const std::string& name) const {
  const Atom property = XInternAtom(connection_, name.c_str(), False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so up to 262144 bytes are read and anything longer is cut off
  // there. A missing property succeeds with null data, hence the second test.
  if (XGetWindowProperty(connection_, window, property, 0, 1 << 16, False, AnyPropertyType, &type,
                         &format, &count, &remaining, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::string text;
  // Formats 8 and 32 are turned into text; format 16 gives an empty string. On a 1024x768 screen
  // with a top margin of 24, _NET_WORKAREA reads "0 24 1024 744".
  if (format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  } else if (format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      if (type == XA_ATOM) {
        char* atom_name = XGetAtomName(connection_, static_cast<Atom>(items[i]));
        text += atom_name != nullptr ? atom_name : "";
        if (atom_name != nullptr) XFree(atom_name);
      } else {
        // Where long has 64 bits, Xlib may sign-extend the item; the mask restores the 32-bit
        // value, so 0xFFFFFFFF reads as 4294967295.
        text += std::to_string(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFUL);
      }
    }
  }
  XFree(data);
  return text;
}

std::string XvfbDisplay::RootProperty(const std::string& name) const {
  return Property(DefaultRootWindow(connection_), name);
}

}  // namespace launcher::testing
