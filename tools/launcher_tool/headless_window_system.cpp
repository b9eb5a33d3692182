/*
 * A window system without a display: a window is an object with bounds, a skin and a receiver of
 * events, and painting it draws its content into a cairo image in memory. HeadlessWindowSystem
 * keeps a list of plain pointers to the living windows, which each window joins in its constructor
 * and leaves in its destructor, so the system must outlive them. RunModal waits for no input; it
 * calls one scene callback and returns the result that EndModal stored.
 */
#include "headless_window_system.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <utility>

#include "linux/gtk_support.h"
#include "linux/window_painting.h"
#include "platform/picture_limits.h"

namespace launcher::tool {
namespace {

using platform::Rect;

// A page nobody loads: the preview marks its place itself.
class HeadlessWebView final : public platform::WebView {
 public:
  void Navigate(const std::string&) override {}
  void SetBounds(const Rect&) override {}
  void SetRedraw(bool) override {}
  void SetBridge(platform::ScriptBridge*, const platform::TrustedHost&) override {}
  void CallPageFunction(const std::string&, const std::vector<std::string>&) override {}
  void Focus() override {}
};

// A toolkit widget keeps its state; the toolkit would draw it, so the preview does not.
class HeadlessControl final : public platform::Control {
 public:
  explicit HeadlessControl(const platform::ControlSpec& spec) : text_(spec.text) {}
  void SetBounds(const Rect&) override {}
  void Show(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() const override { return text_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  bool IsChecked() const override { return checked_; }
  // Returns the new item's index, counted from 0, and keeps only the count: the first call gives
  // 0, the second 1.
  int AddItem(const std::string&) override { return items_++; }
  // Nothing is ever selected, however many items were added.
  int GetSelection() const override { return -1; }

 private:
  std::string text_;
  bool visible_ = true;
  bool checked_ = false;
  int items_ = 0;
};

class HeadlessPanel final : public platform::Panel {
 public:
  void SetBounds(const Rect&) override {}
  void Show(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  std::unique_ptr<platform::Control> CreateControl(const platform::ControlSpec& spec,
                                                   platform::ControlEvents&) override {
    return std::make_unique<HeadlessControl>(spec);
  }

 private:
  // Unlike a HeadlessControl, a panel stays hidden until Show(true).
  bool visible_ = false;
};

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const platform::WindowSpec& spec,
                               platform::WindowEvents& events)
    : system_(system),
      events_(events),
      kind_(spec.kind),
      role_(spec.role),
      title_(spec.title),
      bounds_(spec.bounds) {
  // Joins the list in order of creation, which FindByRole relies on when two windows share a role.
  system_.windows_.push_back(this);
}

// Without this the list would keep a dangling pointer, and FindByRole would read through it.
HeadlessWindow::~HeadlessWindow() { std::erase(system_.windows_, this); }

void HeadlessWindow::SetSkin(const Bitmap& picture) {
  skin_ =
      platform::linux_backend::SurfaceFromBitmap(picture, {0, 0, picture.width, picture.height});
}

std::unique_ptr<platform::WebView> HeadlessWindow::CreateWebView(const platform::WebViewSpec&,
                                                                 platform::WebViewEvents&) {
  return std::make_unique<HeadlessWebView>();
}

std::unique_ptr<platform::Control> HeadlessWindow::CreateControl(const platform::ControlSpec& spec,
                                                                 platform::ControlEvents&) {
  return std::make_unique<HeadlessControl>(spec);
}

std::unique_ptr<platform::Panel> HeadlessWindow::CreatePanel(const platform::PanelSpec&) {
  return std::make_unique<HeadlessPanel>();
}

platform::linux_backend::CairoSurface HeadlessWindow::Paint() const {
  // Emptiness is tested before the casts, since a negative size would turn into a huge unsigned
  // number.
  if (bounds_.Empty() || !platform::PictureSizeFits({static_cast<uint32_t>(bounds_.Width()),
                                                     static_cast<uint32_t>(bounds_.Height())})) {
    return nullptr;
  }
  platform::linux_backend::CairoSurface picture(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bounds_.Width(), bounds_.Height()));
  // On failure cairo returns a surface in an error state, not a null pointer, so the status has to
  // be asked for.
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Client coordinates start at 0, 0 wherever the window stands: bounds from 100, 50 to 500, 350
  // give a picture of 400 x 300 and the rectangle 0, 0, 400, 300.
  Repaint(picture.get(), {0, 0, bounds_.Width(), bounds_.Height()});
  return picture;
}

// Paints through the window's event receiver, so the picture shows the state the receiver is in at
// this moment. PaintWithFaces depends on that to catch a button while it is hovered or pressed.
void HeadlessWindow::Repaint(cairo_surface_t* picture, const Rect& client) const {
  cairo_t* cairo = cairo_create(picture);
  platform::linux_backend::PaintWindowContent(cairo, skin_.get(), kind_, events_, client);
  cairo_destroy(cairo);
  cairo_surface_flush(picture);
}

HeadlessWindowSystem::HeadlessWindowSystem(platform::Size screen, const Rect& work_area)
    : monitor_{.screen = platform::Rect::FromSize({0, 0}, screen), .work_area = work_area} {}

// Gives the earliest made window that has the role, or null when there is none. The pointer is not
// owned and is good only while that window lives.
HeadlessWindow* HeadlessWindowSystem::FindByRole(const std::string& role) const {
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [&](HeadlessWindow* window) { return window->role() == role; });
  return found == windows_.end() ? nullptr : *found;
}

std::unique_ptr<platform::Window> HeadlessWindowSystem::MakeWindow(const platform::WindowSpec& spec,
                                                                   platform::WindowEvents& events) {
  return std::make_unique<HeadlessWindow>(*this, spec, events);
}

// The scene stands for the player's time with the window; a window that ended while it was
// made (a failed start-up) gets none.
int HeadlessWindowSystem::RunModal(platform::Window& window) {
  // Holds only for windows that came from MakeWindow.
  auto& headless = static_cast<HeadlessWindow&>(window);
  headless.Show(platform::kSwShow);
  if (!modal_result_ && while_modal_) while_modal_(headless);
  // Taking the result also clears it, so the next modal window starts without one. A scene that
  // never calls EndModal ends as kIdCancel.
  return std::exchange(modal_result_, std::nullopt).value_or(platform::kIdCancel);
}

void HeadlessWindowSystem::EndModal(platform::Window&, int result) {
  // The first result wins: kIdOk followed by kIdCancel still ends as kIdOk. It is kept for the
  // whole system and not per window, and may be set before RunModal starts.
  if (!modal_result_) modal_result_ = result;
}

platform::Colour HeadlessWindowSystem::GetSystemColour(platform::SystemColour colour) const {
  return platform::linux_backend::LinuxSystemColour(colour);
}

int32_t HeadlessWindowSystem::MaxCharWidth(platform::FontKind font) const {
  // The context belongs to the caller and is released below; the default font map belongs to Pango
  // and must not be.
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  const int32_t width = platform::linux_backend::MaxCharWidthIn(context, font);
  g_object_unref(context);
  return width;
}

}  // namespace launcher::tool
