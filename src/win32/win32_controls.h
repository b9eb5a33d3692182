#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>

#include "platform/controls.h"
#include "win32/dpi_scale.h"

namespace launcher::platform::win32_backend {

// One control as a system control, a child of a window or of a panel: a STATIC, an editable
// COMBOBOX that sorts its list, an owner-drawn BUTTON showing the skin's faces (a plain one
// without them) or an auto check box. Its parent passes it what the system tells parents
// about their controls (HandleParentMessage).
class Win32Control final : public Control {
 public:
  // Null when the system made no control.
  static std::unique_ptr<Win32Control> Create(HWND parent, const ControlSpec& spec,
                                              ControlEvents& events);
  ~Win32Control() override;
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  HWND hwnd() const { return hwnd_; }

  void SetBounds(const Rect& client) override;
  void Show(bool visible) override;
  bool IsVisible() const override;
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  void SetChecked(bool checked) override;
  bool IsChecked() const override;
  int AddItem(const std::string& text) override;
  int GetSelection() const override;

  // A command, colour question or drawing request from a control to its parent; nothing when
  // the message is none of these or comes from no control of ours.
  static std::optional<LRESULT> HandleParentMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // What lies in `parent` at one DPI (pages, controls, panels with their controls), moved and
  // sized for another; controls take their font for the new DPI.
  static void RescaleChildren(HWND parent, const DpiScale& from, const DpiScale& to);

 private:
  Win32Control(const ControlSpec& spec, ControlEvents& events);

  static Win32Control* From(HWND hwnd);
  static LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR self);
  bool Make(HWND parent, const ControlSpec& spec);
  void UseFontFor(int dpi);
  void Mark(HWND hwnd);
  void Command(WORD code);
  LRESULT Colour(HDC dc);
  void DrawFaces(const DRAWITEMSTRUCT& item) const;
  LRESULT Button(UINT message, WPARAM wparam, LPARAM lparam);

  ControlEvents& events_;
  const ControlKind kind_;
  const int id_;
  const ControlColours colours_;
  std::array<Bitmap, 3> faces_;  // normal, pressed, mouse over
  HWND hwnd_ = nullptr;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;  // made for the DPI of the control's window
  bool hovering_ = false;
  HWND focus_before_ = nullptr;  // where the keyboard focus was before a button took it
};

// A panel: a child window painting its background and frame, above its siblings, holding
// controls.
class Win32Panel final : public Panel {
 public:
  // Null when the system made no window.
  static std::unique_ptr<Win32Panel> Create(HWND parent, const PanelSpec& spec);
  ~Win32Panel() override;
  Win32Panel(const Win32Panel&) = delete;
  Win32Panel& operator=(const Win32Panel&) = delete;

  HWND hwnd() const { return hwnd_; }

  void SetBounds(const Rect& client) override;
  void Show(bool visible) override;
  bool IsVisible() const override;
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;

 private:
  explicit Win32Panel(const PanelSpec& spec) : spec_(spec) {}

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();

  const PanelSpec spec_;
  HWND hwnd_ = nullptr;
};

}  // namespace launcher::platform::win32_backend
