/*
 * Turns control and panel descriptions into GTK widgets, styles them with small CSS sheets and
 * hands them to a client area, which puts them at their rectangles. New bounds or visibility are
 * stored first and then applied through Place. User actions come back through static signal
 * handlers, which get the object as user data and report its id to the ControlEvents receiver; the
 * setters raise quiet_ so that their own changes are not reported. A panel has a client area of
 * its own, to which the controls it creates hold weak pointers, as the panel does to its parent's.
 */
#include "linux/gtk_controls.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "linux/gtk_support.h"
#include "linux/signal_scope.h"

namespace launcher::platform::linux_backend {

namespace {

// The dialog font's size: the controls keep to the rectangles the core gives them.
constexpr char kFontSize[] = "11px";

// Red sits in the lowest byte and blue in the third, the reverse of CSS order: 0x00112233 becomes
// "#332211".
std::string CssColour(Colour colour) {
  // Exactly room for '#', six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text;
}

// GTK styles a widget by its own provider only: the one sheet goes onto the widget and every
// widget inside it (a combo box's entry and button).
void StyleTree(GtkWidget* widget, GtkCssProvider* sheet) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(sheet),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child != nullptr; child = child->next) {
    StyleTree(GTK_WIDGET(child->data), sheet);
  }
  // Frees only the list cells; the child widgets still belong to the container.
  g_list_free(children);
}

void Style(GtkWidget* widget, const std::string& css) {
  GtkCssProvider* sheet = gtk_css_provider_new();
  gtk_css_provider_load_from_data(sheet, css.c_str(), -1, nullptr);
  StyleTree(widget, sheet);
  // Each style context holds its own reference to the sheet, so it lives on as long as a widget
  // uses it.
  g_object_unref(sheet);
}

// `nodes` is a CSS selector. The background image is switched off because a theme's gradient would
// cover the colour, and the zero minimum sizes let a widget shrink to a small rectangle.
std::string ColoursCss(const char* nodes, const ControlColours& colours) {
  return std::string(nodes) + " { color: " + CssColour(colours.text) +
         "; background-color: " + CssColour(colours.background) +
         "; background-image: none; font-size: " + kFontSize +
         "; min-height: 0; min-width: 0; padding: 0; margin: 0; border-radius: 0;"
         " text-shadow: none; box-shadow: none; }\n";
}

float AlignmentOf(TextAlign align) {
  switch (align) {
    case TextAlign::kCentre:
      return 0.5F;
    case TextAlign::kRight:
      return 1.0F;
    case TextAlign::kLeft:
      break;
  }
  // Left alignment ends up here, as would a value outside the enum.
  return 0.0F;
}

GtkWidget* MakeLabel(const ControlSpec& spec) {
  GtkWidget* label = gtk_label_new(ValidUtf8(spec.text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), AlignmentOf(spec.align));
  // An ellipsis also lowers the label's minimum width, so a long text does not force it wider than
  // its rectangle.
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  return label;
}

}  // namespace

GtkNativeControl::GtkNativeControl(std::weak_ptr<ClientArea> area, const ControlSpec& spec,
                                   ControlEvents& events)
    : area_(std::move(area)),
      events_(events),
      kind_(spec.kind),
      id_(spec.id),
      bounds_(spec.bounds) {
  MakeWidget(spec);
  // A new widget carries a floating reference; sinking it makes it this object's own, so the
  // widget stays valid until the destructor gives it up.
  g_object_ref_sink(widget_);
  gtk_widget_show_all(widget_);
  Place();
}

GtkNativeControl::~GtkNativeControl() {
  // The handlers carry `this`, so they are cut before anything else is torn down. Where inner_ and
  // widget_ are the same widget, the second call simply finds nothing left.
  g_signal_handlers_disconnect_by_data(widget_, this);
  g_signal_handlers_disconnect_by_data(inner_, this);
  if (auto area = area_.lock()) area->Forget(widget_);
  DestroyWidgetWhenIdle(widget_);
}

void GtkNativeControl::MakeWidget(const ControlSpec& spec) {
  std::string css = ColoursCss("*", spec.colours);
  switch (kind_) {
    case ControlKind::kStatic:
      inner_ = MakeLabel(spec);
      // A label has no window of its own to receive clicks; the event box supplies one.
      widget_ = gtk_event_box_new();
      gtk_container_add(GTK_CONTAINER(widget_), inner_);
      if (spec.notify) {
        gtk_widget_add_events(widget_, GDK_BUTTON_RELEASE_MASK);
        g_signal_connect(widget_, "button-release-event", G_CALLBACK(OnRelease), this);
      }
      break;
    case ControlKind::kComboBox:
      inner_ = widget_ = gtk_combo_box_text_new_with_entry();
      // Narrow enough for its rectangle: an entry asks for room for many characters.
      gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(inner_))), 1);
      // GTK emits "changed" for a picked row and also while the user types in the entry, so both
      // lead to a command.
      g_signal_connect(inner_, "changed", G_CALLBACK(OnActivated), this);
      // The field in the list's colours; the drop-down button keeps the toolkit's look.
      css = ColoursCss("entry", spec.colours) +
            "entry { padding: 0 2px; }\n"
            "button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n";
      break;
    case ControlKind::kPushButton:
      inner_ = widget_ = gtk_button_new_with_label(ValidUtf8(spec.text).c_str());
      gtk_widget_set_focus_on_click(widget_, FALSE);
      g_signal_connect(inner_, "clicked", G_CALLBACK(OnActivated), this);
      for (const Bitmap& face : spec.faces) {
        // A face without a surface still takes its slot, because OnDrawFaces picks faces by index.
        faces_.push_back(SurfaceFromBitmap(face, {0, 0, face.width, face.height}));
      }
      // Without a normal face the toolkit draws the button itself. OnDrawFaces relies on this: its
      // fallback is the first face.
      if (faces_.front()) g_signal_connect(inner_, "draw", G_CALLBACK(OnDrawFaces), this);
      break;
    case ControlKind::kCheckBox:
      inner_ = widget_ = gtk_check_button_new();
      // A click leaves the keyboard focus where it was: with the game page.
      gtk_widget_set_focus_on_click(widget_, FALSE);
      g_signal_connect(inner_, "toggled", G_CALLBACK(OnActivated), this);
      css =
          "checkbutton { padding: 0; margin: 0; min-width: 0; min-height: 0; }\n"
          "check { margin: 0; min-width: 12px; min-height: 12px; }\n";
      break;
  }
  Style(widget_, css);
}

void GtkNativeControl::Place() {
  Rect placed = bounds_;
  // The field of a combo box at the toolkit's height; the list drops down from it.
  if (kind_ == ControlKind::kComboBox) {
    gint natural = 0;
    gtk_widget_get_preferred_height(widget_, nullptr, &natural);
    // Only the local copy is shortened, so bounds_ keeps the full requested rectangle. With 200
    // pixels requested and a natural height of 28, the field gets 28; with 18 requested, it gets
    // 18.
    placed.bottom = placed.top + std::min(natural, bounds_.Height());
  }
  if (auto area = area_.lock()) area->Place(widget_, placed, visible_);
}

void GtkNativeControl::SetBounds(const Rect& client) {
  bounds_ = client;
  Place();
}

void GtkNativeControl::Show(bool visible) {
  visible_ = visible;
  Place();
}

void GtkNativeControl::SetText(const std::string& text) {
  const std::string valid = ValidUtf8(text);
  // GTK emits its change signals inside the setter call, so the flag need only be up around it;
  // OnActivated then returns without a command.
  quiet_ = true;
  switch (kind_) {
    case ControlKind::kStatic:
      gtk_label_set_text(GTK_LABEL(inner_), valid.c_str());
      break;
    case ControlKind::kComboBox:
      gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(inner_))), valid.c_str());
      break;
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
      gtk_button_set_label(GTK_BUTTON(inner_), valid.c_str());
      break;
  }
  quiet_ = false;
}

std::string GtkNativeControl::GetText() const {
  const char* text = nullptr;
  switch (kind_) {
    case ControlKind::kStatic:
      text = gtk_label_get_text(GTK_LABEL(inner_));
      break;
    case ControlKind::kComboBox:
      text = gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(inner_))));
      break;
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
      text = gtk_button_get_label(GTK_BUTTON(inner_));
      break;
  }
  // The text belongs to the widget and is copied here. A check box has a null label until SetText
  // gives it one, which reads as empty.
  return text != nullptr ? text : "";
}

void GtkNativeControl::SetChecked(bool checked) {
  if (kind_ != ControlKind::kCheckBox) return;
  quiet_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(inner_), checked ? TRUE : FALSE);
  quiet_ = false;
}

bool GtkNativeControl::IsChecked() const {
  return kind_ == ControlKind::kCheckBox &&
         gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(inner_)) != FALSE;
}

int GtkNativeControl::AddItem(const std::string& text) {
  if (kind_ != ControlKind::kComboBox) return -1;
  const std::string valid = ValidUtf8(text);
  // items_ mirrors the rows of the widget in byte order, so capitals come before small letters.
  // Adding "Beta" to "Alpha", "Gamma" gives index 1; an equal text goes after those already there.
  // Rows behind the new one move up, so indexes returned earlier may no longer fit.
  const auto place = std::upper_bound(items_.begin(), items_.end(), valid);
  const int index = static_cast<int>(place - items_.begin());
  // Inserting invalidates `place`, so the index has to be taken before this.
  items_.insert(place, valid);
  quiet_ = true;
  gtk_combo_box_text_insert_text(GTK_COMBO_BOX_TEXT(inner_), index, valid.c_str());
  quiet_ = false;
  return index;
}

int GtkNativeControl::GetSelection() const {
  if (kind_ != ControlKind::kComboBox) return -1;
  // GTK answers -1 when no row is active, as after the user types a text into the entry.
  return gtk_combo_box_get_active(GTK_COMBO_BOX(inner_));
}

int GtkNativeControl::OnRelease(GtkWidget* widget, void* event, void* self) {
  SignalScope scope;
  auto* control = static_cast<GtkNativeControl*>(self);
  const auto* release = static_cast<GdkEventButton*>(event);
  // The press grabs the pointer, so a release outside the widget arrives here too and must not
  // count as a click. In a width of 80, x counts from 0 to just below 80.
  const bool inside = release->x >= 0 && release->y >= 0 &&
                      release->x < gtk_widget_get_allocated_width(widget) &&
                      release->y < gtk_widget_get_allocated_height(widget);
  if (release->button == GDK_BUTTON_PRIMARY && inside) {
    control->events_.OnControlCommand(control->id_);
  }
  return TRUE;
}

void GtkNativeControl::OnActivated(GtkWidget*, void* self) {
  SignalScope scope;
  auto* control = static_cast<GtkNativeControl*>(self);
  if (!control->quiet_) control->events_.OnControlCommand(control->id_);
}

// The skin's face for the button's state, stretched over it, under the button's caption.
int GtkNativeControl::OnDrawFaces(GtkWidget* widget, void* cairo, void* self) {
  auto* control = static_cast<GtkNativeControl*>(self);
  auto* cr = static_cast<cairo_t*>(cairo);
  const GtkStateFlags state = gtk_widget_get_state_flags(widget);
  size_t face = 0;
  // A pressed button usually has the mouse over it as well, so the pressed state is tested first.
  if ((state & GTK_STATE_FLAG_ACTIVE) != 0) {
    face = 1;
  } else if ((state & GTK_STATE_FLAG_PRELIGHT) != 0) {
    face = 2;
  }
  cairo_surface_t* surface =
      control->faces_[face] ? control->faces_[face].get() : control->faces_.front().get();
  const double width = gtk_widget_get_allocated_width(widget);
  const double height = gtk_widget_get_allocated_height(widget);
  cairo_save(cr);
  // A face 50 pixels wide on a button 100 wide is scaled by 2. The scale must come before the
  // source is set, since cairo fixes the source to the transformation in force at that moment.
  cairo_scale(cr, width / cairo_image_surface_get_width(surface),
              height / cairo_image_surface_get_height(surface));
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  // Undoes the scale, which would otherwise stretch the caption too.
  cairo_restore(cr);
  // Returning TRUE keeps the button's own drawing from running, so the caption has to be drawn
  // from here.
  gtk_container_propagate_draw(GTK_CONTAINER(widget), gtk_bin_get_child(GTK_BIN(widget)), cr);
  return TRUE;
}

GtkNativePanel::GtkNativePanel(std::weak_ptr<ClientArea> area, const PanelSpec& spec)
    : area_(std::move(area)), spec_(spec), bounds_(spec.bounds) {
  overlay_ = GTK_WIDGET(g_object_ref_sink(gtk_overlay_new()));
  canvas_ = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(overlay_), canvas_);
  g_signal_connect(canvas_, "draw", G_CALLBACK(OnDraw), this);
  gtk_widget_show_all(overlay_);
  // The callback is empty: a panel has no window outline to update when its children change.
  children_ = std::make_shared<ClientArea>(overlay_, [] {});
  // visible_ starts out false, so the panel is placed as hidden until Show(true).
  Place();
}

GtkNativePanel::~GtkNativePanel() {
  g_signal_handlers_disconnect_by_data(canvas_, this);
  // Controls hold this area only weakly; one that outlives the panel fails to lock it and skips
  // Forget.
  children_.reset();
  if (auto area = area_.lock()) area->Forget(overlay_);
  DestroyWidgetWhenIdle(overlay_);
}

void GtkNativePanel::Place() {
  if (auto area = area_.lock()) area->Place(overlay_, bounds_, visible_);
}

void GtkNativePanel::SetBounds(const Rect& client) {
  bounds_ = client;
  Place();
}

void GtkNativePanel::Show(bool visible) {
  visible_ = visible;
  Place();
}

std::unique_ptr<Control> GtkNativePanel::CreateControl(const ControlSpec& spec,
                                                       ControlEvents& events) {
  return std::make_unique<GtkNativeControl>(children_, spec, events);
}

int GtkNativePanel::OnDraw(GtkWidget* widget, void* cairo, void* self) {
  const PanelSpec& spec = static_cast<GtkNativePanel*>(self)->spec_;
  auto* cr = static_cast<cairo_t*>(cairo);
  const double width = gtk_widget_get_allocated_width(widget);
  const double height = gtk_widget_get_allocated_height(widget);
  // Takes one byte of the colour and maps it to cairo's range of 0 to 1: 0x80 becomes about 0.502.
  const auto channel = [](Colour colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
  cairo_set_source_rgb(cr, channel(spec.background, 0), channel(spec.background, 8),
                       channel(spec.background, 16));
  cairo_paint(cr);
  if (spec.frame_width <= 0) return TRUE;
  // Cairo centres a stroke on its path, so the path is moved in by half the frame width to keep
  // the whole line visible. For a frame of 2 on 100 by 50, the path starts at (1, 1) and measures
  // 98 by 48, and the ink reaches exactly to the edges.
  const double inset = spec.frame_width / 2.0;
  cairo_set_source_rgb(cr, channel(spec.frame, 0), channel(spec.frame, 8), channel(spec.frame, 16));
  cairo_set_line_width(cr, spec.frame_width);
  cairo_rectangle(cr, inset, inset, width - spec.frame_width, height - spec.frame_width);
  cairo_stroke(cr);
  return TRUE;
}

}  // namespace launcher::platform::linux_backend
