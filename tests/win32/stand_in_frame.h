#pragma once

#include <string>

namespace launcher::testing {

struct StandInFrameObject;

// A frame as the WebBrowser control shows it to its host: the frame's WebBrowser object and the
// HTML documents that come into it. Wine here makes no documents (its HTML engine is left out),
// so these stand in for them, answering only what a host reads: the frame's document, the
// document's address and the UI handler set on it; any other member is absent. Written against
// the interfaces' C layout, which lets a few members be answered without the hundred others.
// Pointers are handed out as void*: the C and C++ views of an interface are one object.
class StandInFrame {
 public:
  StandInFrame();
  ~StandInFrame();
  StandInFrame(const StandInFrame&) = delete;
  StandInFrame& operator=(const StandInFrame&) = delete;

  // The frame's WebBrowser object as an IDispatch*, as the control names it in its events.
  void* Dispatch() const;
  // A new document at `url` comes into the frame, in place of the one before it.
  void Load(const std::wstring& url);
  // The current document names another address, without a navigation.
  void ChangeAddress(const std::wstring& url);
  // The IDocHostUIHandler* set on the current document; null when none is.
  void* Handler() const;

 private:
  StandInFrameObject* frame_;
};

}  // namespace launcher::testing
