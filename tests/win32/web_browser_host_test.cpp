// The WebBrowser control in a real parent window under Wine. Wine here has no HTML engine: the
// control is made, activated in place and navigates (its BeforeNavigate2 fires and the request
// goes out), but no document is ever made. What needs a document is driven through the real
// COM objects the host gives the control: its site, which is also its event sink, the UI
// handlers it sets on documents, and the window.external objects those hand out; the frames
// and documents of those events are stand-ins (stand_in_frame.h).
#include <gtest/gtest.h>
// Winsock before anything that brings windows.h.
#include <winsock2.h>

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <urlmon.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loopback_server.h"
#include "platform/web_view.h"
#include "stand_in_frame.h"
#include "win32/browser_lockdown.h"
#include "win32/com_apartment.h"
#include "win32/com_object.h"
#include "win32/web_browser_host.h"
#include "win32/wide_text.h"

namespace launcher::platform::win32_backend {
namespace {

using launcher::testing::LoopbackServer;
using launcher::testing::StandInFrame;
using Microsoft::WRL::ComPtr;
using namespace std::chrono_literals;

// Stands for the core's browser host.
class RecordingEvents : public WebViewEvents {
 public:
  struct Navigation {
    std::string url;
    bool main_frame;
    friend bool operator==(const Navigation&, const Navigation&) = default;
    friend void PrintTo(const Navigation& navigation, std::ostream* out) {
      *out << navigation.url << (navigation.main_frame ? " (main frame)" : " (sub-frame)");
    }
  };
  std::vector<Navigation> before;
  std::vector<Navigation> completed;
  std::string cancel_containing = "\x01";  // nothing, by default
  std::function<void()> during_before;

  bool OnBeforeNavigate(const std::string& url, bool main_frame) override {
    before.push_back({url, main_frame});
    if (during_before) during_before();
    return url.find(cancel_containing) != std::string::npos;
  }
  void OnDocumentComplete(const std::string& url, bool main_frame) override {
    completed.push_back({url, main_frame});
  }
  std::vector<std::string> new_windows;
  void OnNewWindow(const std::string& url) override { new_windows.push_back(url); }

  struct RightButton {
    bool pressed;
    Point screen;
    bool shift;
    friend bool operator==(const RightButton&, const RightButton&) = default;
  };
  std::vector<RightButton> right_buttons;
  bool keep_right_button = false;

  bool OnPageRightButton(bool pressed, Point screen, bool shift) override {
    right_buttons.push_back({pressed, screen, shift});
    return keep_right_button;
  }
};

// A registered window class of this program with the procedure.
const wchar_t* WindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = name;
  RegisterClassW(&window_class);
  return name;
}

// A window that notes the right-button messages it receives: inside the control, it stands
// for the engine's page window.
LRESULT CALLBACK NotingWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      reinterpret_cast<std::vector<UINT>*>(GetWindowLongPtrW(window, GWLP_USERDATA))
          ->push_back(message);
      // Noted once: not handed on to the parent.
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

// A window inside the view, standing for the page's own, and one beside the view in its
// parent; each notes the mouse messages that reach it.
struct NotingWindows {
  NotingWindows(HWND view, HWND parent) {
    const wchar_t* noting = WindowClass(L"WebBrowserHostTestNoting", NotingWindowProcedure);
    page = CreateWindowExW(0, noting, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, view, nullptr,
                           nullptr, nullptr);
    beside = CreateWindowExW(0, noting, L"", WS_CHILD | WS_VISIBLE, 400, 300, 50, 50, parent,
                             nullptr, nullptr, nullptr);
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&page_saw));
    SetWindowLongPtrW(beside, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&parent_saw));
  }
  ~NotingWindows() { DestroyWindow(beside); }
  NotingWindows(const NotingWindows&) = delete;
  NotingWindows& operator=(const NotingWindows&) = delete;

  HWND page = nullptr;
  HWND beside = nullptr;
  std::vector<UINT> page_saw;
  std::vector<UINT> parent_saw;
};

// Stands for the core's window.external dispatcher.
class RecordingBridge : public ScriptBridge {
 public:
  struct Call {
    int id;
    std::vector<ScriptValue> arguments;
  };
  std::vector<Call> calls;
  long answer = kSOk;

  std::vector<std::string> MemberNames() const override { return {"JsCallClient", "getGsName"}; }
  std::optional<int> GetIdOfName(const std::string& name) override {
    if (name == "JsCallClient") return 100;
    if (name == "getGsName") return 101;
    return std::nullopt;
  }
  std::function<void()> during_invoke;

  long Invoke(int dispatch_id, const std::vector<ScriptValue>& arguments) override {
    calls.push_back({dispatch_id, arguments});
    if (during_invoke) during_invoke();
    return answer;
  }
};

template <typename Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds time_out) {
  const auto until = std::chrono::steady_clock::now() + time_out;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    Sleep(20);
  }
}

void PumpFor(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

RECT PlacementInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Variants as the control passes an event's arguments.
VARIANT Typed(VARTYPE type) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = type;
  return variant;
}

VARIANT DispatchArgument(IDispatch* value) {
  VARIANT variant = Typed(VT_DISPATCH);
  variant.pdispVal = value;
  return variant;
}

VARIANT ReferenceTo(VARIANT* value) {
  VARIANT variant = Typed(VT_BYREF | VT_VARIANT);
  variant.pvarVal = value;
  return variant;
}

VARIANT FlagReference(VARIANT_BOOL* flag) {
  VARIANT variant = Typed(VT_BYREF | VT_BOOL);
  variant.pboolVal = flag;
  return variant;
}

// An owned BSTR variant.
struct TextVariant {
  explicit TextVariant(const std::wstring& text) : value(Typed(VT_BSTR)) {
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  ~TextVariant() { VariantClear(&value); }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  VARIANT value;
};

// Calls a dispatch with the arguments in call order, last first in the block as COM has them.
HRESULT InvokeWith(IDispatch* target, DISPID id, std::vector<VARIANT> in_call_order) {
  std::reverse(in_call_order.begin(), in_call_order.end());
  DISPPARAMS parameters{in_call_order.data(), nullptr, static_cast<UINT>(in_call_order.size()), 0};
  return target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

// The control's BeforeNavigate2 for `frame` going to `url`, with the Cancel flag it passes.
HRESULT FireBeforeNavigate(IDispatch* sink, IDispatch* frame, const std::wstring& url,
                           VARIANT_BOOL& cancel) {
  TextVariant address(url);
  VARIANT empty = Typed(VT_EMPTY);
  return InvokeWith(
      sink, DISPID_BEFORENAVIGATE2,
      {DispatchArgument(frame), ReferenceTo(&address.value), ReferenceTo(&empty),
       ReferenceTo(&empty), ReferenceTo(&empty), ReferenceTo(&empty), FlagReference(&cancel)});
}

// A feature control of the browser control set for this program, per user; nothing when unset.
std::optional<DWORD> FeatureControlOfThisProgram(const std::wstring& feature) {
  std::wstring executable(MAX_PATH, L'\0');
  executable.resize(GetModuleFileNameW(nullptr, executable.data(), MAX_PATH));
  const std::wstring name = executable.substr(executable.find_last_of(L'\\') + 1);
  const std::wstring key =
      L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\" + feature;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// The addresses a page may try to open that are no web addresses: files, shares (the UNC
// forms make Windows connect to the host over SMB), the system's resources and script.
const std::wstring kNoWebAddresses[] = {L"file:///C:/Windows/win.ini",  L"file://127.0.0.1/share/x",
                                        L"\\\\127.0.0.1\\share\\x",     L"res://ieframe.dll/",
                                        L"mk:@MSITStore:x.chm::/a.htm", L"javascript:alert(1)",
                                        L"vbscript:msgbox(1)"};

// The documents of a platform at http://127.0.0.1:8080, as the core names them.
const TrustedHost kLoopbackPlatform{.host = "127.0.0.1", .subdomains = false, .allows_http = true};

class WebBrowserHostTest : public ::testing::Test {
 protected:
  static constexpr Rect kBounds{10, 20, 330, 260};

  // One parent for the suite: Wine on a display without a window manager takes seconds to
  // destroy a top-level window.
  static void SetUpTestSuite() {
    parent_ = CreateWindowExW(0, WindowClass(L"WebBrowserHostTestParent", DefWindowProcW),
                              L"parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                              640, 480, nullptr, nullptr, nullptr, nullptr);
  }
  static void TearDownTestSuite() { DestroyWindow(parent_); }

  void SetUp() override {
    ASSERT_TRUE(apartment_.usable());
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { host_.reset(); }

  void MakeHost(bool silent = true) {
    host_ =
        WebBrowserHost::Create(parent_, WebViewSpec{.bounds = kBounds, .silent = silent}, events_);
    ASSERT_NE(host_, nullptr);
  }
  ComPtr<IOleClientSite> Site() const {
    ComPtr<IOleObject> object;
    ComPtr<IOleClientSite> site;
    EXPECT_HRESULT_SUCCEEDED(host_->control()->QueryInterface(IID_PPV_ARGS(&object)));
    EXPECT_HRESULT_SUCCEEDED(object->GetClientSite(&site));
    return site;
  }
  // The control's event sink, as the control calls it.
  ComPtr<IDispatch> EventSink() const {
    ComPtr<IDispatch> sink;
    EXPECT_HRESULT_SUCCEEDED(Site()->QueryInterface(DIID_DWebBrowserEvents2, &sink));
    return sink;
  }
  // The UI handler the site gives documents that have none of their own.
  ComPtr<IDocHostUIHandler> FallbackHandler() const {
    ComPtr<IDocHostUIHandler> handler;
    EXPECT_HRESULT_SUCCEEDED(Site().As(&handler));
    return handler;
  }
  // A frame's navigation to `url` completing, as the control reports it.
  void CompleteNavigation(IDispatch* frame, const std::wstring& url) {
    TextVariant address(url);
    EXPECT_HRESULT_SUCCEEDED(InvokeWith(EventSink().Get(), DISPID_NAVIGATECOMPLETE2,
                                        {DispatchArgument(frame), ReferenceTo(&address.value)}));
  }
  // A new document at `url` in the stand-in frame, reported as the control does.
  void LoadDocument(StandInFrame& frame, const std::wstring& url) {
    frame.Load(url);
    CompleteNavigation(static_cast<IDispatch*>(frame.Dispatch()), url);
  }
  // What the frame's current document gets when its page touches window.external.
  static HRESULT ExternalOf(const StandInFrame& frame, ComPtr<IDispatch>& external) {
    auto* handler = static_cast<IDocHostUIHandler*>(frame.Handler());
    if (handler == nullptr) return E_UNEXPECTED;
    return handler->GetExternal(external.ReleaseAndGetAddressOf());
  }
  static ComPtr<IDispatch> ExternalOf(const StandInFrame& frame) {
    ComPtr<IDispatch> external;
    ExternalOf(frame, external);
    return external;
  }
  // window.external of a page of the trusted host, with the bridge behind it.
  ComPtr<IDispatch> TrustedPageExternal(RecordingBridge& bridge) {
    host_->SetBridge(&bridge, kLoopbackPlatform);
    LoadDocument(page_frame_, L"http://127.0.0.1:8080/game");
    return ExternalOf(page_frame_);
  }
  // A call through a window.external that reaches the core.
  static void ExpectConnected(IDispatch* external, RecordingBridge& bridge) {
    bridge.calls.clear();
    TextVariant one(L"1");
    EXPECT_EQ(InvokeWith(external, 100, {one.value}), S_OK);
    EXPECT_EQ(bridge.calls.size(), 1u);
    bridge.calls.clear();
  }
  // A window.external that a page still holds answers errors without calling the core.
  static void ExpectCutOff(IDispatch* external, const RecordingBridge& bridge) {
    LPOLESTR name = const_cast<LPOLESTR>(L"JsCallClient");
    DISPID id = 0;
    EXPECT_HRESULT_FAILED(external->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    TextVariant one(L"1");
    EXPECT_HRESULT_FAILED(InvokeWith(external, 100, {one.value}));
    EXPECT_TRUE(bridge.calls.empty());
  }

  static inline HWND parent_ = nullptr;
  ComApartment apartment_;
  RecordingEvents events_;
  StandInFrame page_frame_;
  std::unique_ptr<WebBrowserHost> host_;
};

TEST_F(WebBrowserHostTest, IsActivatedInPlaceInItsParentAndAsksForTheNewestEngine) {
  MakeHost();
  const HWND window = host_->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), parent_);
  EXPECT_TRUE(IsWindowVisible(window));
  const RECT placed = PlacementInParent(window);
  EXPECT_EQ(placed.left, kBounds.left);
  EXPECT_EQ(placed.top, kBounds.top);
  EXPECT_EQ(placed.right, kBounds.right);
  EXPECT_EQ(placed.bottom, kBounds.bottom);

  EXPECT_EQ(FeatureControlOfThisProgram(L"FEATURE_BROWSER_EMULATION"), 11001u);

  // OLE is up on the thread: pages reach the clipboard.
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);

  // No document yet: a page call has nothing to call.
  host_->CallPageFunction("isReady", {});
}

// Nothing dropped on the control or on one of its documents replaces the page.
TEST_F(WebBrowserHostTest, NeitherTheControlNorItsDocumentsTakeADrop) {
  MakeHost();
  VARIANT_BOOL registered = VARIANT_TRUE;
  ASSERT_HRESULT_SUCCEEDED(host_->control()->get_RegisterAsDropTarget(&registered));
  EXPECT_EQ(registered, VARIANT_FALSE);

  ComPtr<IDropTarget> target;
  ASSERT_EQ(FallbackHandler()->GetDropTarget(nullptr, &target), S_OK);
  ASSERT_NE(target, nullptr);
  const POINTL at{50, 60};
  for (const DWORD offered : {DWORD{DROPEFFECT_COPY}, DWORD{DROPEFFECT_COPY | DROPEFFECT_LINK}}) {
    DWORD effect = offered;
    EXPECT_EQ(target->DragEnter(nullptr, MK_LBUTTON, at, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = offered;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, at, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = offered;
    EXPECT_EQ(target->Drop(nullptr, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  }
  EXPECT_TRUE(events_.before.empty());
}

TEST(BrowserGestureTest, HistoryNewWindowFindAddressAndZoomKeysAreTheControlsOnlyGestures) {
  constexpr LPARAM kAlt = LPARAM{KF_ALTDOWN} << 16;
  const struct {
    UINT message;
    WPARAM key;
    LPARAM flags;
    bool control;
    bool gesture;
  } cases[] = {
      {WM_KEYDOWN, VK_BACK, 0, false, true},
      {WM_KEYDOWN, VK_BACK, 0, true, true},
      {WM_SYSKEYDOWN, VK_LEFT, kAlt, false, true},
      {WM_SYSKEYDOWN, VK_RIGHT, kAlt, false, true},
      {WM_KEYDOWN, VK_BROWSER_BACK, 0, false, true},
      {WM_KEYDOWN, VK_BROWSER_FORWARD, 0, false, true},
      {WM_KEYDOWN, 'N', 0, true, true},
      {WM_KEYDOWN, 'O', 0, true, true},
      {WM_KEYDOWN, 'P', 0, true, true},
      {WM_KEYDOWN, 'F', 0, true, true},
      {WM_KEYDOWN, 'L', 0, true, true},
      {WM_KEYDOWN, VK_OEM_PLUS, 0, true, true},
      {WM_KEYDOWN, VK_OEM_MINUS, 0, true, true},
      {WM_KEYDOWN, VK_ADD, 0, true, true},
      {WM_KEYDOWN, VK_SUBTRACT, 0, true, true},
      {WM_KEYDOWN, '0', 0, true, true},
      // The page's own keys: arrows, letters, Tab, Delete, the clipboard.
      {WM_KEYDOWN, VK_LEFT, 0, false, false},
      {WM_KEYDOWN, 'N', 0, false, false},
      {WM_KEYDOWN, 'A', 0, true, false},
      {WM_KEYDOWN, 'C', 0, true, false},
      {WM_KEYDOWN, 'V', 0, true, false},
      {WM_KEYDOWN, 'X', 0, true, false},
      {WM_KEYDOWN, VK_TAB, 0, false, false},
      {WM_KEYDOWN, VK_DELETE, 0, false, false},
      {WM_KEYDOWN, VK_OEM_PLUS, 0, false, false},
      // Releases and characters are no gestures: a text field's Backspace is its character.
      {WM_KEYUP, VK_BACK, 0, false, false},
      {WM_CHAR, '\b', 0, false, false},
      {WM_SYSKEYUP, VK_LEFT, kAlt, false, false},
  };
  for (const auto& c : cases) {
    const MSG message{nullptr, c.message, c.key, c.flags, 0, {}};
    EXPECT_EQ(IsBrowserGesture(message, c.control), c.gesture)
        << "message " << c.message << " key " << c.key << " control " << c.control;
  }
}

TEST_F(WebBrowserHostTest, BoundsPlaceTheControlRedrawOffHidesItAndFocusGoesIn) {
  MakeHost();
  const struct {
    Rect bounds;
    RECT expected;
  } cases[] = {
      {{0, 0, 640, 400}, {0, 0, 640, 400}},
      {{25, 35, 125, 95}, {25, 35, 125, 95}},
      {Rect::FromSize({40, 50}, {}), {40, 50, 40, 50}},  // zero-sized where it stands
      {{40, 50, 30, 60}, {40, 50, 40, 50}},              // an empty one likewise
  };
  for (const auto& c : cases) {
    host_->SetBounds(c.bounds);
    const RECT placed = PlacementInParent(host_->window());
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
  }
  host_->SetRedraw(false);
  EXPECT_FALSE(IsWindowVisible(host_->window()));
  host_->SetRedraw(true);
  EXPECT_TRUE(IsWindowVisible(host_->window()));

  SetFocus(parent_);
  host_->Focus();
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == host_->window() || IsChild(host_->window(), focus));
}

TEST_F(WebBrowserHostTest, ACancelledNavigationNeverReachesTheServerAndAnotherDoes) {
  LoopbackServer server(/*answers=*/true);
  MakeHost();
  events_.cancel_containing = "/cancelled";
  host_->Navigate(server.Url("/cancelled"));
  host_->Navigate(server.Url("/let-through"));
  ASSERT_TRUE(PumpUntil([&] { return server.Saw("/let-through"); }, 20s));
  PumpFor(300ms);
  EXPECT_FALSE(server.Saw("/cancelled"));
  const std::vector<RecordingEvents::Navigation> expected = {{server.Url("/cancelled"), true},
                                                             {server.Url("/let-through"), true}};
  EXPECT_EQ(events_.before, expected);
  // Wherever the control makes documents, only the navigation let through may make one.
  for (const RecordingEvents::Navigation& completed : events_.completed) {
    EXPECT_EQ(completed.url, server.Url("/let-through"));
  }
}

TEST_F(WebBrowserHostTest, EventsReachTheCoreWithTheirFrame) {
  MakeHost();
  // A second control stands for a sub-frame's WebBrowser object.
  RecordingEvents other_events;
  const std::unique_ptr<WebBrowserHost> other =
      WebBrowserHost::Create(parent_, WebViewSpec{.bounds = kBounds}, other_events);
  ASSERT_NE(other, nullptr);
  const ComPtr<IDispatch> sink = EventSink();
  const std::wstring page = L"http://127.0.0.1:8080/page?a=1";
  const std::string page_utf8 = Narrow(page);
  events_.cancel_containing = "/page";

  for (IWebBrowser2* frame : {host_->control(), other->control()}) {
    const bool main_frame = frame == host_->control();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    events_.before.clear();
    EXPECT_HRESULT_SUCCEEDED(FireBeforeNavigate(sink.Get(), frame, page, cancel));
    EXPECT_EQ(events_.before, (std::vector<RecordingEvents::Navigation>{{page_utf8, main_frame}}));
    EXPECT_EQ(cancel, VARIANT_TRUE);

    TextVariant address(page);
    events_.completed.clear();
    EXPECT_HRESULT_SUCCEEDED(InvokeWith(sink.Get(), DISPID_DOCUMENTCOMPLETE,
                                        {DispatchArgument(frame), ReferenceTo(&address.value)}));
    EXPECT_EQ(events_.completed,
              (std::vector<RecordingEvents::Navigation>{{page_utf8, main_frame}}));
  }

  // New windows are refused; NewWindow3's address goes to the core, and no navigation.
  events_.before.clear();
  VARIANT_BOOL cancel_window = VARIANT_FALSE;
  IDispatch* new_window = nullptr;
  VARIANT new_window_out = Typed(VT_BYREF | VT_DISPATCH);
  new_window_out.ppdispVal = &new_window;
  EXPECT_HRESULT_SUCCEEDED(
      InvokeWith(sink.Get(), DISPID_NEWWINDOW2, {new_window_out, FlagReference(&cancel_window)}));
  EXPECT_EQ(cancel_window, VARIANT_TRUE);
  cancel_window = VARIANT_FALSE;
  const VARIANT flags = Typed(VT_I4);
  TextVariant opener(L"http://127.0.0.1:8080/");
  TextVariant target(L"http://127.0.0.1:8080/popup");
  EXPECT_HRESULT_SUCCEEDED(InvokeWith(
      sink.Get(), DISPID_NEWWINDOW3,
      {new_window_out, FlagReference(&cancel_window), flags, opener.value, target.value}));
  EXPECT_EQ(cancel_window, VARIANT_TRUE);
  EXPECT_TRUE(events_.before.empty());
  EXPECT_EQ(events_.new_windows, (std::vector<std::string>{"http://127.0.0.1:8080/popup"}));

  // Events short of their arguments are refused; others are let be.
  TextVariant lone(page);
  for (DISPID id : {DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE, DISPID_BEFORENAVIGATE2}) {
    EXPECT_EQ(InvokeWith(sink.Get(), id, {lone.value}), E_INVALIDARG) << id;
  }
  EXPECT_EQ(InvokeWith(sink.Get(), DISPID_TITLECHANGE, {lone.value}), S_OK);
}

// Whatever the core would say, a frame of any view opens only web addresses: the rest is
// cancelled before the core hears of it.
TEST_F(WebBrowserHostTest, OnlyWebAddressesReachTheCoreFromAnyFrame) {
  MakeHost();
  const ComPtr<IDispatch> sink = EventSink();
  for (IDispatch* frame : {static_cast<IDispatch*>(host_->control()),
                           static_cast<IDispatch*>(page_frame_.Dispatch())}) {
    const bool main_frame = frame == host_->control();
    for (const std::wstring& address : kNoWebAddresses) {
      VARIANT_BOOL cancel = VARIANT_FALSE;
      events_.before.clear();
      EXPECT_HRESULT_SUCCEEDED(FireBeforeNavigate(sink.Get(), frame, address, cancel));
      EXPECT_EQ(cancel, VARIANT_TRUE) << Narrow(address) << " main frame " << main_frame;
      EXPECT_TRUE(events_.before.empty()) << Narrow(address) << " main frame " << main_frame;
    }
    for (const std::wstring address :
         {L"http://127.0.0.1:8080/game", L"HTTPS://pay.example/top-up", L"about:blank"}) {
      VARIANT_BOOL cancel = VARIANT_FALSE;
      events_.before.clear();
      EXPECT_HRESULT_SUCCEEDED(FireBeforeNavigate(sink.Get(), frame, address, cancel));
      EXPECT_EQ(cancel, VARIANT_FALSE) << Narrow(address);
      EXPECT_EQ(events_.before,
                (std::vector<RecordingEvents::Navigation>{{Narrow(address), main_frame}}));
    }
  }
}

// Notes each BeforeNavigate2 the control fires with its Cancel flag as the sinks advised before
// it left it: Wine's control calls its sinks in the order they came.
class NavigationWatcher final : public ComObject<IDispatch> {
 public:
  std::vector<std::pair<std::wstring, bool>> seen;  // address, cancelled

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_DWebBrowserEvents2) {
      return Offer(static_cast<IDispatch*>(this), out);
    }
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (id != DISPID_BEFORENAVIGATE2 || parameters->cArgs < 7) return S_OK;
    const VARIANT& address = *parameters->rgvarg[5].pvarVal;
    const VARIANT_BOOL* cancel = parameters->rgvarg[0].pboolVal;
    seen.emplace_back(std::wstring(address.bstrVal, SysStringLen(address.bstrVal)),
                      *cancel == VARIANT_TRUE);
    return S_OK;
  }
};

TEST_F(WebBrowserHostTest, TheControlIsStoppedBeforeItOpensWhatIsNoWebAddress) {
  LoopbackServer server(/*answers=*/true);
  MakeHost();
  ComPtr<NavigationWatcher> watcher;
  watcher.Attach(new NavigationWatcher());
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  ASSERT_HRESULT_SUCCEEDED(host_->control()->QueryInterface(IID_PPV_ARGS(&points)));
  ASSERT_HRESULT_SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point));
  ASSERT_HRESULT_SUCCEEDED(point->Advise(watcher.Get(), &cookie));

  std::vector<std::pair<std::wstring, bool>> expected;
  for (const std::wstring& address : kNoWebAddresses) {
    host_->Navigate(Narrow(address));
    // The control names a file address by its path, a share's by its UNC path.
    const std::wstring named = address == L"file:///C:/Windows/win.ini" ? L"C:\\Windows\\win.ini"
                               : address == L"file://127.0.0.1/share/x" ? L"\\\\127.0.0.1\\share\\x"
                                                                        : address;
    expected.emplace_back(named, true);
  }
  const std::string after = server.Url("/after");
  host_->Navigate(after);
  expected.emplace_back(Widen(after).value(), false);
  ASSERT_TRUE(PumpUntil([&] { return server.Saw("/after"); }, 20s));
  point->Unadvise(cookie);

  EXPECT_EQ(watcher->seen, expected);
  EXPECT_EQ(events_.before, (std::vector<RecordingEvents::Navigation>{{after, true}}));
}

// What the client's start-up turns on for itself, before any control is made.
TEST(WebBrowserHostProcess, StartUpTurnsTheControlsRestrictionsOn) {
  LockDownBrowserControl();
  for (const INTERNETFEATURELIST feature :
       {FEATURE_LOCALMACHINE_LOCKDOWN, FEATURE_ZONE_ELEVATION, FEATURE_MIME_SNIFFING,
        FEATURE_RESTRICT_ACTIVEXINSTALL, FEATURE_DISABLE_MK_PROTOCOL}) {
    EXPECT_EQ(CoInternetIsFeatureEnabled(feature, GET_FEATURE_FROM_PROCESS), S_OK) << feature;
  }
  // Windows takes these two from the feature-control keys only.
  EXPECT_EQ(FeatureControlOfThisProgram(L"FEATURE_LOCALMACHINE_LOCKDOWN"), 1u);
  EXPECT_EQ(FeatureControlOfThisProgram(L"FEATURE_BLOCK_LMZ_SCRIPT"), 1u);
}

TEST_F(WebBrowserHostTest, DocumentsLookDialogLikeWithoutMenuBorderOrScrollBars) {
  MakeHost();
  const ComPtr<IDocHostUIHandler> handler = FallbackHandler();
  DOCHOSTUIINFO info{};
  ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.cbSize, sizeof(void*) == 8 ? 32u : 20u);
  // Dialog, no 3D border, no scroll bars, themed, windowless select, DPI-aware.
  EXPECT_EQ(info.dwFlags, 0x4804000Du);
  EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
  POINT where{5, 5};
  EXPECT_EQ(handler->ShowContextMenu(0, &where, nullptr, nullptr), S_OK);
}

// No ActiveX control is run or downloaded and no behaviour attached, whatever the page asks.
TEST_F(WebBrowserHostTest, AmbientDownloadControlRefusesActiveXAndBehavioursAndFollowsSilence) {
  for (bool silent : {true, false}) {
    MakeHost(silent);
    ComPtr<IDispatch> ambient;
    ASSERT_HRESULT_SUCCEEDED(Site().As(&ambient));
    DISPPARAMS none{};
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                              &value, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(value.vt, VT_I4);
    // Images (0x10), videos (0x20), background sounds (0x40); no ActiveX run (0x200) or
    // downloaded (0x400), no behaviours (0x8000); silent (0x40000000).
    EXPECT_EQ(value.lVal, silent ? 0x40008670 : 0x8670) << silent;
    EXPECT_EQ(ambient->Invoke(12345 - 20000, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value,
                              nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    host_.reset();
  }
}

TEST_F(WebBrowserHostTest, WindowExternalOnlyForDocumentsOfTheTrustedHost) {
  MakeHost();
  RecordingBridge bridge;
  const TrustedHost https_name{
      .host = "api.game.example", .subdomains = true, .allows_http = false};
  const TrustedHost http_name{.host = "api.game.example", .subdomains = true, .allows_http = true};
  const struct {
    TrustedHost trusted;
    std::wstring document;
    bool offered;
  } cases[] = {
      {kLoopbackPlatform, L"http://127.0.0.1:8080/game?x=1", true},
      {kLoopbackPlatform, L"HTTP://127.0.0.1:8081/", true},
      {kLoopbackPlatform, L"https://127.0.0.1/game", true},
      {kLoopbackPlatform, L"http://127.0.0.2:8080/game", false},
      {kLoopbackPlatform, L"http://127.0.0.1:8080@evil.example/", false},
      {kLoopbackPlatform, L"about:blank", false},
      {kLoopbackPlatform, L"", false},
      {https_name, L"https://chat.api.game.example:444/gm", true},
      {https_name, L"https://API.GAME.EXAMPLE/", true},
      {https_name, L"http://api.game.example/", false},
      {https_name, L"https://evilapi.game.example/", false},
      {https_name, L"https://evil.example/api.game.example", false},
      {http_name, L"http://chat.api.game.example/gm", true},
      {TrustedHost{}, L"http://127.0.0.1:8080/", false},
  };
  for (const auto& c : cases) {
    host_->SetBridge(&bridge, c.trusted);
    LoadDocument(page_frame_, c.document);
    ComPtr<IDispatch> external;
    EXPECT_EQ(ExternalOf(page_frame_, external), c.offered ? S_OK : E_NOTIMPL)
        << Narrow(c.document);
    EXPECT_EQ(external.Get() != nullptr, c.offered) << Narrow(c.document);
  }
  // Taken away from every document at once.
  const ComPtr<IDispatch> held = TrustedPageExternal(bridge);
  StandInFrame chat_frame;
  LoadDocument(chat_frame, L"http://127.0.0.1:8080/gm/chat");
  const ComPtr<IDispatch> chat_held = ExternalOf(chat_frame);
  ASSERT_NE(held.Get(), nullptr);
  ASSERT_NE(chat_held.Get(), nullptr);
  host_->SetBridge(nullptr, TrustedHost{});
  EXPECT_EQ(ExternalOf(page_frame_).Get(), nullptr);
  ExpectCutOff(held.Get(), bridge);
  ExpectCutOff(chat_held.Get(), bridge);
  // A bridge given again reaches the same documents through new objects.
  host_->SetBridge(&bridge, kLoopbackPlatform);
  const ComPtr<IDispatch> again = ExternalOf(page_frame_);
  ASSERT_NE(again.Get(), nullptr);
  EXPECT_NE(again.Get(), held.Get());
  ExpectConnected(again.Get(), bridge);
  ExpectCutOff(held.Get(), bridge);
}

// The address a document names when its page touches window.external decides, not the one its
// navigation named, and the control's fallback handler gives nothing.
TEST_F(WebBrowserHostTest, EachDocumentIsJudgedByTheAddressItNamesWhenThePageAsks) {
  MakeHost();
  RecordingBridge bridge;
  host_->SetBridge(&bridge, kLoopbackPlatform);
  const std::wstring game = L"http://127.0.0.1:8080/game";
  const std::wstring elsewhere = L"http://ads.example/banner";
  auto* frame = static_cast<IDispatch*>(page_frame_.Dispatch());

  CompleteNavigation(host_->control(), game);
  ComPtr<IDispatch> external;
  EXPECT_EQ(FallbackHandler()->GetExternal(&external), E_NOTIMPL);
  EXPECT_EQ(external.Get(), nullptr);

  page_frame_.Load(elsewhere);
  CompleteNavigation(frame, game);
  EXPECT_EQ(ExternalOf(page_frame_, external), E_NOTIMPL);
  EXPECT_EQ(external.Get(), nullptr);

  // A trusted document that comes to name another host loses its object there and then.
  LoadDocument(page_frame_, game);
  const ComPtr<IDispatch> held = ExternalOf(page_frame_);
  ASSERT_NE(held.Get(), nullptr);
  page_frame_.ChangeAddress(elsewhere);
  EXPECT_EQ(ExternalOf(page_frame_, external), E_NOTIMPL);
  EXPECT_EQ(external.Get(), nullptr);
  ExpectCutOff(held.Get(), bridge);
}

TEST_F(WebBrowserHostTest, EachDocumentGetsItsOwnWindowExternalUntilItsFrameNavigatesAgain) {
  MakeHost();
  RecordingBridge bridge;
  host_->SetBridge(&bridge, kLoopbackPlatform);
  StandInFrame chat_frame;
  LoadDocument(page_frame_, L"http://127.0.0.1:8080/game");
  LoadDocument(chat_frame, L"http://127.0.0.1:8080/gm/chat");
  const ComPtr<IDispatch> game = ExternalOf(page_frame_);
  const ComPtr<IDispatch> chat = ExternalOf(chat_frame);
  ASSERT_NE(game.Get(), nullptr);
  ASSERT_NE(chat.Get(), nullptr);
  EXPECT_NE(game.Get(), chat.Get());
  EXPECT_EQ(ExternalOf(page_frame_).Get(), game.Get());

  // A navigation inside the page keeps its document, and the document its object.
  CompleteNavigation(static_cast<IDispatch*>(page_frame_.Dispatch()),
                     L"http://127.0.0.1:8080/game#top");
  ExpectConnected(game.Get(), bridge);

  LoadDocument(page_frame_, L"http://127.0.0.1:8080/game?again");
  ExpectCutOff(game.Get(), bridge);
  ExpectConnected(chat.Get(), bridge);
  const ComPtr<IDispatch> game_again = ExternalOf(page_frame_);
  ASSERT_NE(game_again.Get(), nullptr);
  EXPECT_NE(game_again.Get(), game.Get());
  ExpectConnected(game_again.Get(), bridge);

  // The main frame's new document replaces every frame's.
  CompleteNavigation(host_->control(), L"http://127.0.0.1:8080/game");
  ExpectCutOff(chat.Get(), bridge);
  ExpectCutOff(game_again.Get(), bridge);
}

TEST_F(WebBrowserHostTest, BridgeCallsReachTheCoreInCallOrderWithTheirTypes) {
  MakeHost();
  RecordingBridge bridge;
  const ComPtr<IDispatch> external = TrustedPageExternal(bridge);
  ASSERT_NE(external.Get(), nullptr);

  const struct {
    const wchar_t* name;
    HRESULT result;
    DISPID id;
  } names[] = {
      {L"JsCallClient", S_OK, 100},
      {L"getGsName", S_OK, 101},
      {L"jscallclient", E_NOTIMPL, DISPID_UNKNOWN},
      {L"", E_NOTIMPL, DISPID_UNKNOWN},
  };
  for (const auto& n : names) {
    LPOLESTR name = const_cast<LPOLESTR>(n.name);
    DISPID id = 0;
    EXPECT_EQ(external->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), n.result);
    EXPECT_EQ(id, n.id);
  }

  using Type = ScriptValue::Type;
  auto variant = [](VARTYPE type, LONG bits) {
    VARIANT value = Typed(type);
    value.lVal = bits;
    return value;
  };
  TextVariant one(L"1");
  TextVariant four(L"4");
  TextVariant extra(L"extra");
  TextVariant chinese(L"\u4e2d\u6587");
  VARIANT half = Typed(VT_R8);
  half.dblVal = 1.5;
  const int32_t half_low_bits = static_cast<int32_t>(half.lVal);
  VARIANT true_value = Typed(VT_BOOL);
  true_value.boolVal = VARIANT_TRUE;
  const VARIANT null_value = Typed(VT_NULL);
  struct Expected {
    Type type;
    std::string text;
    int32_t payload;
  };
  const struct {
    const char* what;
    std::vector<VARIANT> arguments;  // in call order
    std::vector<Expected> expected;
  } calls[] = {
      {"no arguments", {}, {}},
      {"the code as text", {one.value}, {{Type::kString, "1", 0}}},
      {"the code as a 4-byte integer", {variant(VT_I4, 1)}, {{Type::kNumber, "", 1}}},
      {"the code as an int", {variant(VT_INT, 1)}, {{Type::kInt, "", 1}}},
      {"two arguments",
       {one.value, variant(VT_I4, 7)},
       {{Type::kString, "1", 0}, {Type::kNumber, "", 7}}},
      {"three arguments",
       {four.value, variant(VT_UINT, 5), extra.value},
       {{Type::kString, "4", 0}, {Type::kInt, "", 5}, {Type::kString, "extra", 0}}},
      {"a text by reference", {ReferenceTo(&chinese.value)}, {{Type::kString, "中文", 0}}},
      {"a fraction, a truth and a null",
       {half, true_value, null_value},
       {{Type::kNumber, "", half_low_bits}, {Type::kOther, "", -1}, {Type::kOther, "", 0}}},
  };
  for (const auto& call : calls) {
    bridge.calls.clear();
    bridge.answer = kSFalse;
    EXPECT_EQ(InvokeWith(external.Get(), 100, call.arguments), S_FALSE) << call.what;
    ASSERT_EQ(bridge.calls.size(), 1u) << call.what;
    EXPECT_EQ(bridge.calls[0].id, 100);
    const std::vector<ScriptValue>& got = bridge.calls[0].arguments;
    ASSERT_EQ(got.size(), call.expected.size()) << call.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, call.expected[i].type) << call.what << " " << i;
      EXPECT_EQ(got[i].text, call.expected[i].text) << call.what << " " << i;
      EXPECT_EQ(got[i].payload, call.expected[i].payload) << call.what << " " << i;
    }
  }
  // A property read acts as a call; a call without a parameter block has no arguments.
  bridge.calls.clear();
  bridge.answer = kSOk;
  EXPECT_EQ(
      external->Invoke(101, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
      S_OK);
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].id, 101);
  EXPECT_TRUE(bridge.calls[0].arguments.empty());
}

TEST_F(WebBrowserHostTest, NothingAnswersForTheHostOnceItHasGone) {
  MakeHost();
  RecordingBridge bridge;
  const ComPtr<IDispatch> external = TrustedPageExternal(bridge);
  ASSERT_NE(external.Get(), nullptr);
  const ComPtr<IDispatch> sink = EventSink();
  const ComPtr<IDocHostUIHandler> handler(static_cast<IDocHostUIHandler*>(page_frame_.Handler()));
  const HWND window = host_->window();
  host_.reset();

  EXPECT_FALSE(IsWindow(window));
  ExpectCutOff(external.Get(), bridge);
  ComPtr<IDispatch> again;
  EXPECT_EQ(handler->GetExternal(&again), E_NOTIMPL);
  EXPECT_EQ(again.Get(), nullptr);
  TextVariant page(L"http://127.0.0.1:8080/game");
  VARIANT frame = DispatchArgument(sink.Get());
  EXPECT_HRESULT_SUCCEEDED(
      InvokeWith(sink.Get(), DISPID_DOCUMENTCOMPLETE, {frame, ReferenceTo(&page.value)}));
  EXPECT_TRUE(events_.completed.empty());
}

TEST_F(WebBrowserHostTest, AViewWhosePageNeverArrivesGoesAtOnce) {
  LoopbackServer server(/*answers=*/false);
  MakeHost();
  host_->Navigate(server.Url("/slow"));
  ASSERT_TRUE(PumpUntil([&] { return server.Saw("/slow"); }, 20s));
  const HWND window = host_->window();
  host_.reset();
  EXPECT_FALSE(IsWindow(window));
  PumpFor(200ms);
  EXPECT_TRUE(events_.completed.empty());
}

// The control, or the page's script, is still on the stack then: the control goes once the
// message loop runs.
TEST_F(WebBrowserHostTest, TheCoreMayLetGoOfTheViewFromInsideItsEventsAndBridgeCalls) {
  LoopbackServer server(/*answers=*/true);
  RecordingBridge bridge;
  const std::function<void()> ways[] = {
      [&] {
        events_.during_before = [this] { host_.reset(); };
        WebBrowserHost* view = host_.get();
        view->Navigate(server.Url("/leave"));
      },
      [&] {
        bridge.during_invoke = [this] { host_.reset(); };
        const ComPtr<IDispatch> external = TrustedPageExternal(bridge);
        EXPECT_EQ(InvokeWith(external.Get(), 100, {}), S_OK);
      },
  };
  for (const auto& let_go : ways) {
    MakeHost();
    const HWND window = host_->window();
    let_go();
    EXPECT_EQ(host_, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 5s));
    events_.during_before = nullptr;
  }
}

TEST_F(WebBrowserHostTest, TheRightButtonOverThePageIsOfferedToTheOwnerFirst) {
  MakeHost();
  NotingWindows noting(host_->window(), parent_);
  POINT screen{7, 9};
  ClientToScreen(noting.page, &screen);

  const struct {
    UINT message;
    WPARAM keys;
    bool kept;
    RecordingEvents::RightButton reported;
  } cases[] = {
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, false, {true, {screen.x, screen.y}, true}},
      {WM_RBUTTONUP, 0, false, {false, {screen.x, screen.y}, false}},
      {WM_RBUTTONDOWN, MK_RBUTTON, true, {true, {screen.x, screen.y}, false}},
  };
  for (const auto& c : cases) {
    events_.right_buttons.clear();
    noting.page_saw.clear();
    events_.keep_right_button = c.kept;
    PostMessageW(noting.page, c.message, c.keys, MAKELPARAM(7, 9));
    PumpFor(100ms);
    EXPECT_EQ(events_.right_buttons, std::vector<RecordingEvents::RightButton>{c.reported});
    EXPECT_EQ(noting.page_saw, c.kept ? std::vector<UINT>{} : std::vector<UINT>{c.message});
  }
  // Outside the view the owner's windows have the button to themselves.
  events_.right_buttons.clear();
  PostMessageW(noting.beside, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
  PumpFor(100ms);
  EXPECT_TRUE(events_.right_buttons.empty());
  EXPECT_EQ(noting.parent_saw, std::vector<UINT>{WM_RBUTTONDOWN});
}

// The control would zoom the page on Ctrl+wheel and go back or forward on the side buttons:
// those never reach the page, a plain wheel does; outside the view all of them do.
TEST_F(WebBrowserHostTest, TheControlsZoomAndHistoryButtonsNeverReachThePage) {
  MakeHost();
  NotingWindows noting(host_->window(), parent_);
  const struct {
    const char* name;
    UINT message;
    WPARAM wparam;
    bool reaches_page;
  } cases[] = {
      {"Ctrl+wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), false},
      {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), true},
      {"back pressed", WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), false},
      {"back released", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), false},
      {"forward double click", WM_XBUTTONDBLCLK, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    noting.page_saw.clear();
    noting.parent_saw.clear();
    PostMessageW(noting.page, c.message, c.wparam, MAKELPARAM(7, 9));
    PostMessageW(noting.beside, c.message, c.wparam, MAKELPARAM(1, 1));
    PumpFor(100ms);
    EXPECT_EQ(noting.page_saw, c.reaches_page ? std::vector<UINT>{c.message} : std::vector<UINT>{});
    EXPECT_EQ(noting.parent_saw, std::vector<UINT>{c.message});
  }
}

}  // namespace
}  // namespace launcher::platform::win32_backend
