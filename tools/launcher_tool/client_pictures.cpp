/*
 * Pictures the launcher's windows without a screen, by running its dialog classes on a
 * HeadlessWindowSystem and painting their windows into cairo surfaces. Where a button has to look
 * hovered or pressed, pointer events are sent to the window and that button's part is painted
 * again. Web pages and the check box are not drawn by the window itself, so they are marked on the
 * finished picture afterwards. The launcher window is painted straight after Create, while the
 * game windows are painted from a callback that runs during DoModal. An empty result comes with a
 * text in `failure`.
 */
#include "client_pictures.h"

#include <memory>
#include <utility>

#include "game/game_dialog.h"
#include "launcher/launcher_translucent_dlg.h"
#include "linux/cairo_painter.h"
#include "platform/message_box.h"

namespace launcher::tool {
namespace {

using platform::MouseAction;
using platform::MouseButton;
using platform::Rect;
using platform::linux_backend::CairoSurface;

constexpr char kBackgroundEntry[] = "config/main1.png";

enum class Face { kNormal, kOver, kPressed };

// The preview clears no cache.
class NoUrlCache final : public platform::UrlCache {
 public:
  void Clear() override {}
};

// A filled rectangle with a one-pixel line along its inside edges; colours as cairo takes them.
struct BoxLook {
  double fill_red, fill_green, fill_blue, fill_alpha;
  double line_red, line_green, line_blue;
};

// The half-pixel offset puts the one-pixel line on pixel centres, which keeps it sharp, and the
// size less one keeps it inside the box. With left 10 and width 20 the path runs from 10.5 to
// 29.5, so the line fills columns 10 and 29, the first and last of the box.
void DrawBox(cairo_t* cairo, const Rect& box, const BoxLook& look) {
  cairo_rectangle(cairo, box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1);
  cairo_set_source_rgba(cairo, look.fill_red, look.fill_green, look.fill_blue, look.fill_alpha);
  // Keeps the path for the stroke below; a plain cairo_fill would clear it.
  cairo_fill_preserve(cairo);
  cairo_set_source_rgb(cairo, look.line_red, look.line_green, look.line_blue);
  cairo_set_line_width(cairo, 1);
  cairo_stroke(cairo);
}

// Where the client shows a web page the preview shows a labelled rectangle: it loads no page.
void MarkPage(cairo_surface_t* picture, const Rect& area, const std::string& name) {
  if (area.Empty()) return;
  cairo_t* cairo = cairo_create(picture);
  DrawBox(cairo, area, {0.86, 0.89, 0.93, 0.85, 0.25, 0.32, 0.45});
  platform::linux_backend::CairoPainter painter(cairo);
  painter.DrawString(
      name + "  " + std::to_string(area.Width()) + " x " + std::to_string(area.Height()), area,
      platform::MakeColour(40, 52, 72), platform::FontKind::kBoldGui, platform::TextAlign::kCentre);
  cairo_destroy(cairo);
  cairo_surface_flush(picture);
}

// The toolkit draws the type-18 button's check box on the screen; the preview draws an empty
// one of its size.
void MarkCheckBox(cairo_surface_t* picture, const Rect& box) {
  cairo_t* cairo = cairo_create(picture);
  DrawBox(cairo, box, {1, 1, 1, 1, 0.45, 0.45, 0.45});
  cairo_destroy(cairo);
  cairo_surface_flush(picture);
}

platform::MouseEvent PointerAt(const HeadlessWindow& window, platform::Point client,
                               MouseAction action, MouseButton button) {
  // The screen point is the window's top left corner plus the client point: in a window at 100, 50
  // the client point 30, 20 becomes 130, 70.
  const Rect bounds = window.Bounds();
  return {.action = action,
          .button = button,
          .client = client,
          .screen = {bounds.left + client.x, bounds.top + client.y},
          .modifiers = {}};
}

// The window with every button in `face`: the pointer rests on (or presses) one button after
// the other, and each button's part of the picture is painted again meanwhile, as the screen
// would be. The pointer leaves each without a click.
CairoSurface PaintWithFaces(const HeadlessWindow& window, const std::vector<CxSkinButton*>& buttons,
                            Face face) {
  CairoSurface picture = window.Paint();
  // A window that cannot be drawn gives a null picture, and the normal face needs no events beyond
  // the first full paint.
  if (!picture || face == Face::kNormal) return picture;
  platform::WindowEvents& events = window.events();
  for (const CxSkinButton* button : buttons) {
    // A skipped button keeps the look it got in the full paint.
    if (!button->IsWindowVisible() || !button->IsWindowEnabled()) continue;
    const Rect rect = button->GetRect();
    const platform::Point centre{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
    events.OnMouse(face == Face::kOver
                       ? PointerAt(window, centre, MouseAction::kMove, MouseButton::kNone)
                       : PointerAt(window, centre, MouseAction::kDown, MouseButton::kLeft));
    // Has to come between the pointer event and the two events that undo it, because the face
    // shows only while that state lasts. Only this button's rectangle is asked for, so the picture
    // gathers the changed faces one by one although no two buttons are hovered at once.
    window.Repaint(picture.get(), rect);
    // Losing the focus ends a press unclicked.
    events.OnFocusLost();
    events.OnMouse(PointerAt(window, centre, MouseAction::kLeave, MouseButton::kNone));
  }
  return picture;
}

NamedPicture PictureOf(std::string name, const HeadlessWindow& window, const Rect& page,
                       const std::string& page_name) {
  CairoSurface picture = window.Paint();
  // Marked after painting, so the label lies over the window's content. A window without a picture
  // still yields an entry, with a null surface.
  if (picture) MarkPage(picture.get(), page, page_name);
  return {std::move(name), std::move(picture), window.Bounds()};
}

}  // namespace

std::vector<NamedPicture> PictureLauncher(LauncherConfig& config, platform::Services& services,
                                          std::string& failure) {
  std::unique_ptr<BackgroundImage> background;
  // The load result is tested first, so `background` is looked into only when loading succeeded.
  if (!config.LoadBackground(kBackgroundEntry, background) || !background->ok()) {
    failure =
        std::string(kBackgroundEntry) + " is missing or no picture: the client stops at start";
    return {};
  }
  // Declared before the dialog and so destroyed after it: a HeadlessWindow takes itself off this
  // system's list when it is destroyed.
  HeadlessWindowSystem windows(kPreviewScreen, kPreviewWorkArea);
  const LauncherWindowContext context{.config = config,
                                      .services = services,
                                      .windows = windows,
                                      .set_game_address = [](const std::string&) {},
                                      .start_update_check = {}};
  CLauncherTranslucentDlg dialog(context, *background->bitmap, "");
  if (!dialog.Create() || dialog.GetCompanion() == nullptr) {
    failure = "the launcher window could not be made";
    return {};
  }
  // The cast holds because HeadlessWindowSystem makes no other kind of window.
  const auto& window = static_cast<const HeadlessWindow&>(*dialog.GetWindow());
  const CLauncherStandardDlg& controls = *dialog.GetCompanion();
  std::vector<NamedPicture> pictures;
  for (const auto& [name, face] :
       {std::pair{"launcher.png", Face::kNormal}, std::pair{"launcher-over.png", Face::kOver},
        std::pair{"launcher-pressed.png", Face::kPressed}}) {
    // Each face starts from a fresh full paint, so nothing carries over from the previous picture.
    // The pages are marked last, over any button repainted near them.
    CairoSurface picture = PaintWithFaces(window, controls.GetButtons(), face);
    for (const std::unique_ptr<CWebBrowserEx>& area : controls.GetBrowsers()) {
      if (!picture) break;
      MarkPage(picture.get(), area->GetRect(), "login page");
    }
    pictures.push_back({name, std::move(picture), window.Bounds()});
  }
  return pictures;
}

std::vector<NamedPicture> PictureGameWindows(LauncherConfig& config, platform::Services& services,
                                             std::string& failure) {
  HeadlessWindowSystem windows(kPreviewScreen, kPreviewWorkArea);
  NoUrlCache url_cache;
  CGameDialog dialog(
      {.config = config, .services = services, .windows = windows, .url_cache = url_cache});
  std::vector<NamedPicture> pictures;
  // The callback runs inside DoModal below. It captures locals by reference, and they outlive that
  // call.
  windows.SetModalScene([&](HeadlessWindow& window) {
    const auto picture_game = [&](std::string name) {
      // The browser's rectangle is asked for at each picture, since the placement changes between
      // them.
      NamedPicture picture =
          PictureOf(std::move(name), window, dialog.GetBrowser()->GetRect(), "game page");
      if (picture.surface && dialog.GetCheckBoxRect() && !dialog.GetPlacement().IsFullScreen()) {
        MarkCheckBox(picture.surface.get(), *dialog.GetCheckBoxRect());
      }
      pictures.push_back(std::move(picture));
    };
    picture_game("game-maximized.png");
    // The steps build on each other: the first picture shows the placement the dialog started in,
    // and each later one shows what the calls just before it left behind.
    dialog.RestoreNormal();
    dialog.Relayout();
    picture_game("game-normal.png");
    dialog.EnterFullScreen();
    picture_game("game-full-screen.png");
    if (const CGmChatWnd* chat = dialog.GetGmChat()) {
      // A chat without a browser gives an empty rectangle, which MarkPage passes over, so its
      // window is pictured unmarked.
      const Rect chat_page = chat->GetBrowser() ? chat->GetBrowser()->GetRect() : Rect{};
      pictures.push_back(PictureOf("gm-chat.png",
                                   static_cast<const HeadlessWindow&>(*chat->GetWindow()),
                                   chat_page, "GM chat page"));
    }
    windows.EndModal(window, platform::kIdOk);
  });
  dialog.DoModal();
  // The scene adds its first entry even when the surface is null, so an empty list means that the
  // scene never ran: RunModal leaves it out when a result was set beforehand.
  if (pictures.empty()) {
    failure = "the game window does not start (its sprite sheet, logo or buttons)";
  }
  return pictures;
}

}  // namespace launcher::tool
