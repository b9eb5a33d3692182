#pragma once

#include <memory>
#include <string>
#include <vector>

#include "linux/cairo_bitmap.h"
#include "linux/client_area.h"
#include "platform/controls.h"

typedef struct _GtkWidget GtkWidget;

namespace launcher::platform::linux_backend {

// A GTK widget standing for one control: a label (in an event box when it notifies), a combo
// box with an entry, a button, or a check button; placed by its client area.
class GtkNativeControl final : public Control {
 public:
  GtkNativeControl(std::weak_ptr<ClientArea> area, const ControlSpec& spec, ControlEvents& events);
  ~GtkNativeControl() override;
  GtkNativeControl(const GtkNativeControl&) = delete;
  GtkNativeControl& operator=(const GtkNativeControl&) = delete;

  void SetBounds(const Rect& client) override;
  void Show(bool visible) override;
  bool IsVisible() const override { return visible_; }
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  void SetChecked(bool checked) override;
  bool IsChecked() const override;
  int AddItem(const std::string& text) override;
  int GetSelection() const override;

 private:
  static int OnRelease(GtkWidget*, void* event, void* self);
  static void OnActivated(GtkWidget*, void* self);
  static int OnDrawFaces(GtkWidget* widget, void* cairo, void* self);

  void MakeWidget(const ControlSpec& spec);
  void Place();

  std::weak_ptr<ClientArea> area_;
  ControlEvents& events_;
  const ControlKind kind_;
  const int id_;
  GtkWidget* widget_ = nullptr;  // what the client area places
  GtkWidget* inner_ = nullptr;   // the label, combo box, button or check button itself
  Rect bounds_;
  bool visible_ = true;
  bool quiet_ = false;  // a change the core made itself tells nobody
  std::vector<std::string> items_;
  std::vector<CairoSurface> faces_;  // normal, pressed, mouse over
};

// A panel: a painted background and frame with its own client area for its controls.
class GtkNativePanel final : public Panel {
 public:
  GtkNativePanel(std::weak_ptr<ClientArea> area, const PanelSpec& spec);
  ~GtkNativePanel() override;
  GtkNativePanel(const GtkNativePanel&) = delete;
  GtkNativePanel& operator=(const GtkNativePanel&) = delete;

  void SetBounds(const Rect& client) override;
  void Show(bool visible) override;
  bool IsVisible() const override { return visible_; }
  std::unique_ptr<Control> CreateControl(const ControlSpec& spec, ControlEvents& events) override;

 private:
  static int OnDraw(GtkWidget* widget, void* cairo, void* self);
  void Place();

  std::weak_ptr<ClientArea> area_;
  PanelSpec spec_;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* canvas_ = nullptr;
  std::shared_ptr<ClientArea> children_;
  Rect bounds_;
  bool visible_ = false;
};

}  // namespace launcher::platform::linux_backend
