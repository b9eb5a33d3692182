#include "linux/gtk_platform_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "linux/gtk_controls.h"
#include "linux/gtk_support.h"
#include "linux/signal_scope.h"
#include "linux/webkit_browser_view.h"
#include "linux/window_painting.h"

namespace launcher::platform::linux_backend {

namespace {

bool IsEdge(int hit_code) { return hit_code >= kHtLeft && hit_code <= kHtBottomRight; }

bool MovesLeft(int hit_code) {
  return hit_code == kHtLeft || hit_code == kHtTopLeft || hit_code == kHtBottomLeft;
}
bool MovesRight(int hit_code) {
  return hit_code == kHtRight || hit_code == kHtTopRight || hit_code == kHtBottomRight;
}
bool MovesTop(int hit_code) {
  return hit_code == kHtTop || hit_code == kHtTopLeft || hit_code == kHtTopRight;
}
bool MovesBottom(int hit_code) {
  return hit_code == kHtBottom || hit_code == kHtBottomLeft || hit_code == kHtBottomRight;
}

// The rectangle a resize from `hit_code` proposes once the pointer has gone (dx, dy): the
// dragged edges follow it, never past the opposite edge.
Rect DraggedEdges(Rect start, int hit_code, int32_t dx, int32_t dy) {
  Rect rect = start;
  if (MovesLeft(hit_code)) rect.left = std::min(start.left + dx, start.right - 1);
  if (MovesRight(hit_code)) rect.right = std::max(start.right + dx, start.left + 1);
  if (MovesTop(hit_code)) rect.top = std::min(start.top + dy, start.bottom - 1);
  if (MovesBottom(hit_code)) rect.bottom = std::max(start.bottom + dy, start.top + 1);
  return rect;
}

const char* CursorName(Cursor cursor) {
  switch (cursor) {
    case Cursor::kMove:
      return "move";
    case Cursor::kSizeWestEast:
      return "ew-resize";
    case Cursor::kSizeNorthSouth:
      return "ns-resize";
    case Cursor::kSizeNwse:
      return "nwse-resize";
    case Cursor::kSizeNesw:
      return "nesw-resize";
    case Cursor::kHand:
      return "pointer";
    case Cursor::kArrow:
      break;
  }
  return "default";
}

// Whether `bounds` are exactly the area of the monitor they lie on.
bool CoversAMonitor(GtkWidget* window, const Rect& bounds) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, bounds.left + bounds.Width() / 2,
                                                         bounds.top + bounds.Height() / 2);
  if (monitor == nullptr) return false;
  GdkRectangle area = {0, 0, 0, 0};
  gdk_monitor_get_geometry(monitor, &area);
  return bounds == Rect::FromSize({area.x, area.y}, {area.width, area.height});
}

GdkSeat* DefaultSeat() { return gdk_display_get_default_seat(gdk_display_get_default()); }

Point RoundedPoint(double x, double y) {
  return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

// Where the button went down, on the screen: a press handled late (the loop was busy) starts
// its drag there, so the window follows the whole way the pointer has gone since. Where the
// pointer is now when no press is being handled.
Point PressPoint(GdkDevice* pointer) {
  GdkEvent* current = gtk_get_current_event();
  double x = 0;
  double y = 0;
  const bool pressed = current != nullptr && current->type == GDK_BUTTON_PRESS &&
                       gdk_event_get_root_coords(current, &x, &y);
  if (current != nullptr) gdk_event_free(current);
  if (pressed) return RoundedPoint(x, y);
  gint now_x = 0;
  gint now_y = 0;
  gdk_device_get_position(pointer, nullptr, &now_x, &now_y);
  return {now_x, now_y};
}

// Grabs the pointer for `window`, so every pointer event comes to it wherever the pointer goes.
bool GrabPointer(GdkWindow* window) {
  if (window == nullptr) return false;
  GdkEvent* current = gtk_get_current_event();
  const GdkGrabStatus status =
      gdk_seat_grab(DefaultSeat(), window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                    current, nullptr, nullptr);
  if (current != nullptr) gdk_event_free(current);
  return status == GDK_GRAB_SUCCESS;
}

}  // namespace

GtkPlatformWindow::GtkPlatformWindow(const WindowSpec& spec, WindowEvents& events)
    : events_(events), kind_(spec.kind), bounds_(spec.bounds) {
  window_ = GTK_WIDGET(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_role(window, spec.role.c_str());
  gtk_window_set_title(window, ValidUtf8(spec.title).c_str());
  gtk_window_set_resizable(window, kind_ == WindowKind::kPainted);
  gtk_widget_set_app_paintable(window_, TRUE);
  if (auto* owner = dynamic_cast<GtkPlatformWindow*>(spec.owner)) {
    gtk_window_set_transient_for(window, owner->gtk_window());
    gtk_window_set_skip_taskbar_hint(window, TRUE);
  }
  GdkScreen* screen = gtk_widget_get_screen(window_);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  if (kind_ == WindowKind::kSkinned && rgba != nullptr && gdk_screen_is_composited(screen)) {
    gtk_widget_set_visual(window_, rgba);
    outline_after_paint_ = true;
  }

  overlay_ = gtk_overlay_new();
  canvas_ = gtk_drawing_area_new();
  gtk_widget_add_events(canvas_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_set_has_tooltip(canvas_, TRUE);
  gtk_container_add(GTK_CONTAINER(overlay_), canvas_);
  gtk_container_add(GTK_CONTAINER(window_), overlay_);
  gtk_widget_show_all(overlay_);
  area_ = std::make_shared<ClientArea>(overlay_, [this] { UpdateShape(); });

  g_signal_connect(canvas_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(canvas_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(canvas_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(canvas_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(canvas_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(canvas_, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(canvas_, "query-tooltip", G_CALLBACK(OnQueryTooltip), this);
  // A move or resize holds the pointer for the whole window: a native child (a web view) would
  // otherwise take the events over it from a grab of the canvas.
  gtk_widget_add_events(window_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(OnDragMotion), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(OnDragRelease), this);
  g_signal_connect(window_, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(OnMapEvent), this);
  gtk_widget_add_events(window_, GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect(window_, "visibility-notify-event", G_CALLBACK(OnVisibility), this);
  // GTK resets the window's input shape when it realizes a child without a window of its own
  // (the overlay), which happens while the window maps: the input shape goes on again after
  // that. (Only that one: setting the outline again would make the window manager shape its
  // frame anew after mapping it, which xcompmgr does not follow.)
  g_signal_connect_after(window_, "map", G_CALLBACK(OnMapped), this);

  reported_bounds_ = bounds_;
  SetBounds(bounds_);
}

GtkPlatformWindow::~GtkPlatformWindow() {
  if (outline_idle_ != 0) g_source_remove(outline_idle_);
  if (captured_ || drag_hit_ != 0) EndPointerGrab();
  g_signal_handlers_disconnect_by_data(canvas_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  area_.reset();
  DestroyWidgetWhenIdle(window_);
}

GtkWindow* GtkPlatformWindow::gtk_window() const { return GTK_WINDOW(window_); }

void GtkPlatformWindow::SetTitle(const std::string& title) {
  gtk_window_set_title(GTK_WINDOW(window_), ValidUtf8(title).c_str());
}

void GtkPlatformWindow::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  // A window manager may keep an ordinary window inside the work area; only its full-screen
  // state lies over the panels.
  const bool full_screen = CoversAMonitor(window_, bounds);
  if (full_screen != full_screen_) {
    full_screen_ = full_screen;
    if (full_screen) {
      gtk_window_fullscreen(GTK_WINDOW(window_));
    } else {
      gtk_window_unfullscreen(GTK_WINDOW(window_));
    }
  }
  gtk_window_move(GTK_WINDOW(window_), bounds.left, bounds.top);
  const int width = std::max(bounds.Width(), 1);
  const int height = std::max(bounds.Height(), 1);
  // A window that cannot be resized takes the size its content asks for.
  if (kind_ == WindowKind::kSkinned) {
    gtk_widget_set_size_request(canvas_, width, height);
  } else {
    gtk_window_resize(GTK_WINDOW(window_), width, height);
  }
}

void GtkPlatformWindow::Show(int show_command) {
  GtkWindow* window = GTK_WINDOW(window_);
  switch (show_command) {
    case kSwHide:
      gtk_widget_hide(window_);
      on_screen_ = false;
      break;
    case kSwShowMinimized:
    case kSwMinimize:
      gtk_window_iconify(window);
      gtk_widget_show(window_);
      break;
    case kSwMaximize:
      gtk_window_maximize(window);
      gtk_window_present(window);
      break;
    case kSwShowNormal:
    case kSwRestore:
      gtk_window_unmaximize(window);
      gtk_window_present(window);
      break;
    default:
      // Shown and activated, but a minimised window stays minimised.
      if (!gtk_widget_get_visible(window_)) {
        gtk_widget_show(window_);
      } else if (!iconified_) {
        gtk_window_present(window);
      }
      break;
  }
}

void GtkPlatformWindow::Invalidate(const Rect& client) {
  if (client.Empty()) return;
  gtk_widget_queue_draw_area(canvas_, client.left, client.top, client.Width(), client.Height());
}

void GtkPlatformWindow::InvalidateAll() { gtk_widget_queue_draw(canvas_); }

void GtkPlatformWindow::SetSkin(const Bitmap& picture) {
  skin_ = SurfaceFromBitmap(picture, {0, 0, picture.width, picture.height});
  skin_region_ = skin_ ? OpaqueRegion(picture) : nullptr;
  if (skin_) {
    SetBounds(Rect::FromSize({bounds_.left, bounds_.top}, {picture.width, picture.height}));
  }
  UpdateShape();
  InvalidateAll();
}

void GtkPlatformWindow::UpdateShape() {
  if (kind_ != WindowKind::kSkinned || !skin_region_) return;
  shape_.reset(cairo_region_copy(skin_region_.get()));
  for (const Rect& child : area_->VisibleChildren()) {
    const cairo_rectangle_int_t rect = {child.left, child.top, child.Width(), child.Height()};
    cairo_region_union_rectangle(shape_.get(), &rect);
  }
  gtk_widget_input_shape_combine_region(window_, shape_.get());
  // The window's outline too, not only its input: a window manager puts the window into a
  // frame of its own and passes the outline on to it, but not the input shape, and the mouse
  // would stop at the frame.
  if (!outline_after_paint_) gtk_widget_shape_combine_region(window_, shape_.get());
}

// A compositing manager may keep the outline it saw when the frame was mapped (xcompmgr does)
// and show what the window never painted outside its later outline; an RGBA window therefore
// paints its whole rectangle once, transparent where the picture is, before it takes its
// outline.
int GtkPlatformWindow::TakeOutline(void* self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  window->outline_idle_ = 0;
  window->outline_after_paint_ = false;
  window->UpdateShape();
  return G_SOURCE_REMOVE;
}

void GtkPlatformWindow::BeginMoveOrResize(int hit_code) {
  GdkWindow* window = gtk_widget_get_window(window_);
  if (window == nullptr || drag_hit_ != 0 || (hit_code != kHtCaption && !IsEdge(hit_code))) return;
  GdkDevice* pointer = gdk_seat_get_pointer(DefaultSeat());
  GdkModifierType state = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position(window, pointer, nullptr, nullptr, &state);
  // Like Win32's move loop, this follows the button held now; a button already up moves nothing.
  if ((state & GDK_BUTTON1_MASK) == 0) return;
  StartDrag(hit_code, PressPoint(pointer));
}

// Our own move and resize rather than the window manager's: the core sees every proposed
// rectangle first (OnMoving, OnSizing) and may hold the window inside the work area or at its
// smallest size, which a window manager's drag would not ask. (Size hints would hold the
// smallest size too, but a dragged left edge would then stop, where the core moves the right
// edge on instead.)
void GtkPlatformWindow::StartDrag(int hit_code, Point pointer) {
  if (captured_) EndPointerGrab();
  if (!GrabPointer(gtk_widget_get_window(window_))) return;
  drag_hit_ = hit_code;
  drag_pointer_ = pointer;
  drag_bounds_ = bounds_;
}

void GtkPlatformWindow::ContinueDrag(Point pointer) {
  const int32_t dx = pointer.x - drag_pointer_.x;
  const int32_t dy = pointer.y - drag_pointer_.y;
  Rect proposed;
  if (drag_hit_ == kHtCaption) {
    proposed = drag_bounds_.Offset(dx, dy);
    events_.OnMoving(proposed);
  } else {
    proposed = DraggedEdges(drag_bounds_, drag_hit_, dx, dy);
    events_.OnSizing(proposed);
  }
  if (proposed != bounds_) SetBounds(proposed);
}

void GtkPlatformWindow::EndPointerGrab() {
  gdk_seat_ungrab(DefaultSeat());
  captured_ = false;
  drag_hit_ = 0;
}

void GtkPlatformWindow::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  ShowCursor(cursor);
}

void GtkPlatformWindow::ShowCursor(Cursor cursor) {
  GdkWindow* window = gtk_widget_get_window(canvas_);
  if (window == nullptr) return;
  GdkCursor* shape = gdk_cursor_new_from_name(gdk_window_get_display(window), CursorName(cursor));
  gdk_window_set_cursor(window, shape);
  if (shape != nullptr) g_object_unref(shape);
  shown_cursor_ = cursor;
}

void GtkPlatformWindow::SetMouseCapture(bool captured) {
  if (captured == captured_ || drag_hit_ != 0) return;
  if (captured) {
    captured_ = GrabPointer(gtk_widget_get_window(canvas_));
  } else {
    EndPointerGrab();
  }
}

void GtkPlatformWindow::SetTooltip(int tool_id, const Rect& client, const std::string& text) {
  if (text.empty()) {
    tools_.erase(tool_id);
  } else {
    tools_[tool_id] = {client, ValidUtf8(text)};
  }
  gtk_widget_trigger_tooltip_query(canvas_);
}

std::unique_ptr<WebView> GtkPlatformWindow::CreateWebView(const WebViewSpec& spec,
                                                          WebViewEvents& events) {
  return std::make_unique<WebKitBrowserView>(area_, spec, events);
}

std::unique_ptr<Control> GtkPlatformWindow::CreateControl(const ControlSpec& spec,
                                                          ControlEvents& events) {
  return std::make_unique<GtkNativeControl>(area_, spec, events);
}

std::unique_ptr<Panel> GtkPlatformWindow::CreatePanel(const PanelSpec& spec) {
  return std::make_unique<GtkNativePanel>(area_, spec);
}

MouseEvent GtkPlatformWindow::MouseEventAt(MouseAction action, MouseButton button, double x,
                                           double y, double x_root, double y_root,
                                           unsigned state) const {
  return {.action = action,
          .button = button,
          .client = RoundedPoint(x, y),
          .screen = RoundedPoint(x_root, y_root),
          .modifiers = ModifiersFromState(state)};
}

int GtkPlatformWindow::HitAt(Point screen) const {
  return captured_ ? kHtClient : events_.OnHitTest(screen);
}

// Without capture, Win32 gives a window only the pointer events over its own client area.
bool GtkPlatformWindow::DeliversPointer(const MouseEvent& event, int hit) const {
  const Rect client = {0, 0, bounds_.Width(), bounds_.Height()};
  return captured_ || (hit == kHtClient && client.Contains(event.client));
}

// The pointer's way in and out of the client area: a move there, a leave when it goes.
void GtkPlatformWindow::TrackPointer(const MouseEvent& event, int hit) {
  if (DeliversPointer(event, hit)) {
    pointer_inside_ = true;
    events_.OnMouse(event);
  } else {
    ReportLeave();
  }
}

void GtkPlatformWindow::ReportLeave() {
  if (!pointer_inside_) return;
  pointer_inside_ = false;
  MouseEvent leave;
  leave.action = MouseAction::kLeave;
  events_.OnMouse(leave);
}

int GtkPlatformWindow::OnDraw(GtkWidget*, void* cairo, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  auto* cr = static_cast<cairo_t*>(cairo);
  GdkRectangle clip = {0, 0, 0, 0};
  gdk_cairo_get_clip_rectangle(cr, &clip);
  PaintWindowContent(cr, window->skin_.get(), window->kind_, window->events_,
                     {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
  if (window->outline_after_paint_ && window->outline_idle_ == 0) {
    window->outline_idle_ = g_idle_add(TakeOutline, window);
  }
  return TRUE;
}

int GtkPlatformWindow::OnButtonPress(GtkWidget*, GdkEventButton* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  const MouseButton button = MouseButtonFrom(event->button);
  if (event->type != GDK_BUTTON_PRESS || button == MouseButton::kNone || window->drag_hit_ != 0) {
    return TRUE;
  }
  MouseEvent mouse = window->MouseEventAt(MouseAction::kDown, button, event->x, event->y,
                                          event->x_root, event->y_root, event->state);
  if (window->clicks_.IsDoubleClick(button, event->time, mouse.screen)) {
    mouse.action = MouseAction::kDoubleClick;
  }
  const int hit = window->HitAt(mouse.screen);
  if (hit == kHtClient || mouse.action == MouseAction::kDoubleClick) {
    window->pointer_inside_ = hit == kHtClient;
    window->events_.OnMouse(mouse);
  } else if (button == MouseButton::kLeft) {
    window->BeginMoveOrResize(hit);
  }
  return TRUE;
}

// Pointer events the X server sent before a move's grab still name the canvas: during the move
// they go on to the window's own handlers, which carry the move.
int GtkPlatformWindow::OnButtonRelease(GtkWidget*, GdkEventButton* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->drag_hit_ != 0) return FALSE;
  const MouseButton button = MouseButtonFrom(event->button);
  if (button == MouseButton::kNone) return TRUE;
  const MouseEvent mouse = window->MouseEventAt(MouseAction::kUp, button, event->x, event->y,
                                                event->x_root, event->y_root, event->state);
  if (window->DeliversPointer(mouse, window->HitAt(mouse.screen))) window->events_.OnMouse(mouse);
  return TRUE;
}

int GtkPlatformWindow::OnMotion(GtkWidget*, GdkEventMotion* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->drag_hit_ != 0) return FALSE;
  const MouseEvent mouse =
      window->MouseEventAt(MouseAction::kMove, MouseButton::kNone, event->x, event->y,
                           event->x_root, event->y_root, event->state);
  const int hit = window->HitAt(mouse.screen);
  const Cursor wanted = IsEdge(hit) ? EdgeCursor(hit) : window->cursor_;
  if (wanted != window->shown_cursor_) window->ShowCursor(wanted);
  window->TrackPointer(mouse, hit);
  return TRUE;
}

int GtkPlatformWindow::OnDragMotion(GtkWidget*, GdkEventMotion* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->drag_hit_ == 0) return FALSE;
  window->ContinueDrag(RoundedPoint(event->x_root, event->y_root));
  return TRUE;
}

int GtkPlatformWindow::OnDragRelease(GtkWidget*, GdkEventButton* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->drag_hit_ == 0) return FALSE;
  if (MouseButtonFrom(event->button) == MouseButton::kLeft) window->EndPointerGrab();
  return TRUE;
}

int GtkPlatformWindow::OnLeave(GtkWidget*, GdkEventCrossing* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  // Grabs cross too; only the pointer's own way out counts.
  if (event->mode == GDK_CROSSING_NORMAL && window->drag_hit_ == 0 && !window->captured_) {
    window->ReportLeave();
  }
  return FALSE;
}

// The canvas holds the pointer for a capture, the whole window for a move or resize; the one
// whose grab another took has lost it.
int GtkPlatformWindow::OnGrabBroken(GtkWidget* widget, void*, void* self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (widget == window->window_) {
    window->drag_hit_ = 0;
  } else {
    window->captured_ = false;
  }
  return FALSE;
}

int GtkPlatformWindow::OnQueryTooltip(GtkWidget*, int x, int y, int, GtkTooltip* tip, void* self) {
  for (const auto& [id, tool] : static_cast<GtkPlatformWindow*>(self)->tools_) {
    if (!tool.client.Contains({x, y})) continue;
    gtk_tooltip_set_text(tip, tool.text.c_str());
    const GdkRectangle area = {tool.client.left, tool.client.top, tool.client.Width(),
                               tool.client.Height()};
    gtk_tooltip_set_tip_area(tip, &area);
    return TRUE;
  }
  return FALSE;
}

// Moves and sizes are told after the fact, whoever made them (the core's SetBounds, a move,
// the window manager's resize), each change once. The position is asked of the X server: a
// window manager frames a window and places the frame, and the window may hear of neither
// until its frame is mapped.
void GtkPlatformWindow::Reconfigured(Size size) {
  gint x = 0;
  gint y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window_), &x, &y);
  const Rect now = Rect::FromSize({x, y}, size);
  const Rect before = reported_bounds_;
  bounds_ = now;
  reported_bounds_ = now;
  if (now.left != before.left || now.top != before.top) events_.OnMoved(now);
  if (now.Width() != before.Width() || now.Height() != before.Height()) events_.OnResized(now);
}

int GtkPlatformWindow::OnConfigure(GtkWidget*, GdkEventConfigure* event, void* self) {
  SignalScope scope;
  static_cast<GtkPlatformWindow*>(self)->Reconfigured({event->width, event->height});
  return FALSE;
}

int GtkPlatformWindow::OnMapEvent(GtkWidget* widget, void*, void* self) {
  SignalScope scope;
  static_cast<GtkPlatformWindow*>(self)->Reconfigured(
      {gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
  return FALSE;
}

// The window is mapped before the window manager maps the frame around it; the X server tells
// its visibility only once the frame is mapped too, when it is on screen.
int GtkPlatformWindow::OnVisibility(GtkWidget*, void*, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (!window->on_screen_) {
    window->on_screen_ = true;
    window->events_.OnShown();
  }
  return FALSE;
}

int GtkPlatformWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, void* self) {
  static_cast<GtkPlatformWindow*>(self)->iconified_ =
      (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

// Connected on the top-level window, whose own handler is the one that passes keys on to the
// focused child: the core sees each key before the web view does.
int GtkPlatformWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, void* self) {
  SignalScope scope;
  auto* window = static_cast<GtkPlatformWindow*>(self);
  KeyEvent key = KeyEventFrom(event->keyval, event->state);
  key.for_web_view = FocusIsInWebView(GTK_WINDOW(window->window_));
  return window->events_.OnKeyDown(key) ? TRUE : FALSE;
}

int GtkPlatformWindow::OnDelete(GtkWidget*, void*, void* self) {
  SignalScope scope;
  static_cast<GtkPlatformWindow*>(self)->events_.OnCloseRequested();
  return TRUE;
}

void GtkPlatformWindow::OnMapped(GtkWidget*, void* self) {
  auto* window = static_cast<GtkPlatformWindow*>(self);
  if (window->shape_) gtk_widget_input_shape_combine_region(window->window_, window->shape_.get());
}

}  // namespace launcher::platform::linux_backend
