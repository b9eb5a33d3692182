#pragma once

#include <oaidl.h>
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/web_view.h"

namespace launcher::platform::win32_backend {

// What the COM objects of a browser host ask of the host. Every call arrives on the
// user-interface thread, from the control or from page script.
class BrowserContainer {
 public:
  virtual ~BrowserContainer() = default;
  virtual HWND ParentWindow() const = 0;
  // The control's rectangle in the parent's client area.
  virtual RECT Placement() const = 0;
  virtual bool Silent() const = 0;
  // What window.external of a document now at `document_url` reaches; null for documents not
  // trusted with it.
  virtual ScriptBridge* BridgeFor(const std::wstring& document_url) = 0;
  // Events of the control; `frame` is the WebBrowser object of the frame concerned.
  virtual bool BeforeNavigate(IDispatch* frame, const std::wstring& url) = 0;
  virtual void NavigateComplete(IDispatch* frame, const std::wstring& url) = 0;
  virtual void DocumentComplete(IDispatch* frame, const std::wstring& url) = 0;
  // The page asked for a new window at `url`; the control makes none.
  virtual void NewWindow(const std::wstring& url) = 0;
};

// Shared by the host and every COM object it hands out; the objects may outlive the host.
struct ContainerLink {
  BrowserContainer* container = nullptr;  // null once the host has gone
  int calls_into_core = 0;                // calls into the core under way on the stack
};

// Marks a call into the core: the core may delete the host from inside it, while the control
// or the page is still using itself further up the stack.
class CoreCallScope {
 public:
  explicit CoreCallScope(std::shared_ptr<ContainerLink> link) : link_(std::move(link)) {
    ++link_->calls_into_core;
  }
  ~CoreCallScope() { --link_->calls_into_core; }
  CoreCallScope(const CoreCallScope&) = delete;
  CoreCallScope& operator=(const CoreCallScope&) = delete;

 private:
  std::shared_ptr<ContainerLink> link_;
};

}  // namespace launcher::platform::win32_backend
