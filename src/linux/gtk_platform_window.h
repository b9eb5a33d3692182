#pragma once

#include <map>
#include <memory>
#include <string>

#include "linux/cairo_bitmap.h"
#include "linux/client_area.h"
#include "linux/gdk_input.h"
#include "platform/window.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventCrossing GdkEventCrossing;
typedef struct _GdkEventConfigure GdkEventConfigure;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GdkEventWindowState GdkEventWindowState;
typedef struct _GtkTooltip GtkTooltip;

namespace launcher::platform::linux_backend {

// A top-level window of either kind: an undecorated GtkWindow whose client area is one drawing
// area painted by the core, with the web views laid over it.
//
// A kSkinned window paints its picture under the core's painting. Its shape is cut from the
// picture: pixels of alpha 0 (except where a web view lies) are outside the window, to the eye
// and to the mouse. Where a compositing manager runs at its creation it is an RGBA window and
// the rest of the picture's alpha shows as it is; without one, partly transparent pixels show
// their colour premultiplied.
//
// Mouse input follows Win32: the core's hit test decides; client hits are reported, a left
// press on the caption or an edge starts the move or resize itself, and a double click
// anywhere is reported as kDoubleClick (on the caption the core decides what it does).
//
// Bounds that cover the whole screen make the window full screen in the window manager's
// terms, as a window of the screen's size is on Win32: above every panel, whatever the work
// area.
class GtkPlatformWindow final : public Window {
 public:
  GtkPlatformWindow(const WindowSpec& spec, WindowEvents& events);
  ~GtkPlatformWindow() override;
  GtkPlatformWindow(const GtkPlatformWindow&) = delete;
  GtkPlatformWindow& operator=(const GtkPlatformWindow&) = delete;

  void SetTitle(const std::string& title) override;
  Rect Bounds() const override { return bounds_; }
  void SetBounds(const Rect& bounds) override;
  void Show(int show_command) override;
  void Invalidate(const Rect& client) override;
  void InvalidateAll() override;
  void SetSkin(const Bitmap& picture) override;
  void BeginMoveOrResize(int hit_code) override;
  void SetCursor(Cursor cursor) override;
  void SetMouseCapture(bool captured) override;
  void SetTooltip(int tool_id, const Rect& client, const std::string& text) override;
  std::unique_ptr<WebView> CreateWebView(const WebViewSpec& spec, WebViewEvents& events) override;
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;
  std::unique_ptr<Panel> CreatePanel(const PanelSpec& spec) override;

  GtkWindow* gtk_window() const;

 private:
  struct Tool {
    Rect client;
    std::string text;
  };

  static int OnDraw(GtkWidget*, void* cairo, void* self);
  static int OnButtonPress(GtkWidget*, GdkEventButton* event, void* self);
  static int OnButtonRelease(GtkWidget*, GdkEventButton* event, void* self);
  static int OnMotion(GtkWidget*, GdkEventMotion* event, void* self);
  static int OnDragMotion(GtkWidget*, GdkEventMotion* event, void* self);
  static int OnDragRelease(GtkWidget*, GdkEventButton* event, void* self);
  static int OnLeave(GtkWidget*, GdkEventCrossing* event, void* self);
  static int OnGrabBroken(GtkWidget*, void* event, void* self);
  static int OnQueryTooltip(GtkWidget*, int x, int y, int keyboard, GtkTooltip* tip, void* self);
  static int OnConfigure(GtkWidget*, GdkEventConfigure* event, void* self);
  static int OnMapEvent(GtkWidget*, void* event, void* self);
  static int OnVisibility(GtkWidget*, void* event, void* self);
  static int OnWindowState(GtkWidget*, GdkEventWindowState* event, void* self);
  static int OnKeyPress(GtkWidget*, GdkEventKey* event, void* self);
  static int OnDelete(GtkWidget*, void* event, void* self);
  static void OnMapped(GtkWidget*, void* self);
  static int TakeOutline(void* self);

  MouseEvent MouseEventAt(MouseAction action, MouseButton button, double x, double y, double x_root,
                          double y_root, unsigned state) const;
  int HitAt(Point screen) const;
  bool DeliversPointer(const MouseEvent& event, int hit) const;
  void TrackPointer(const MouseEvent& event, int hit);
  void ReportLeave();
  void ShowCursor(Cursor cursor);
  void StartDrag(int hit_code, Point pointer);
  void ContinueDrag(Point pointer);
  void EndPointerGrab();
  void UpdateShape();
  void Reconfigured(Size size);

  WindowEvents& events_;
  const WindowKind kind_;
  GtkWidget* window_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* canvas_ = nullptr;  // the client area the core paints
  std::shared_ptr<ClientArea> area_;

  Rect bounds_;           // as last set or configured
  Rect reported_bounds_;  // as the core last heard of it
  bool iconified_ = false;
  bool on_screen_ = false;    // told since it was last hidden
  bool full_screen_ = false;  // asked of the window manager
  CairoSurface skin_;
  CairoRegion skin_region_;  // where the picture's alpha is not 0
  CairoRegion shape_;        // that and the visible web views
  bool outline_after_paint_ = false;
  unsigned outline_idle_ = 0;

  ClickCounter clicks_;
  bool pointer_inside_ = false;  // the core has seen the pointer in the client area
  bool captured_ = false;
  int drag_hit_ = 0;    // kHtCaption while moving, an edge while resizing, else 0
  Point drag_pointer_;  // where the pointer was when the drag began
  Rect drag_bounds_;    // where the window was then
  Cursor cursor_ = Cursor::kArrow;
  Cursor shown_cursor_ = Cursor::kArrow;
  std::map<int, Tool> tools_;
};

}  // namespace launcher::platform::linux_backend
