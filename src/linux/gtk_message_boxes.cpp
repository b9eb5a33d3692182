#include "linux/gtk_message_boxes.h"

#include <gtk/gtk.h>

#include <mutex>
#include <string>

#include "linux/console_message_boxes.h"

namespace launcher::platform::linux_backend {

namespace {

constexpr unsigned kButtonsMask = 0xF;
constexpr unsigned kIconMask = 0xF0;

bool DisplayAvailable() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] { available = gtk_init_check(nullptr, nullptr) != FALSE; });
  return available;
}

// The Win32 icon flags: error, question, warning, information.
GtkMessageType MessageTypeFor(unsigned flags) {
  switch (flags & kIconMask) {
    case 0x10:
      return GTK_MESSAGE_ERROR;
    case 0x20:
      return GTK_MESSAGE_QUESTION;
    case 0x30:
      return GTK_MESSAGE_WARNING;
    case 0x40:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

std::string ValidUtf8(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result = valid;
  g_free(valid);
  return result;
}

}  // namespace

int GtkMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
  WriteMessageLine(text, caption);
  const bool ok_only = (flags & kButtonsMask) == kMbOk;
  // A box that cannot be shown counts as closed: OK when that is the only answer.
  if (!DisplayAvailable()) return ok_only ? kIdOk : kIdCancel;

  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeFor(flags),
                                             ok_only ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
                                             ValidUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ValidUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), (flags & kMbDefButton2) != 0 && !ok_only
                                                          ? GTK_RESPONSE_CANCEL
                                                          : GTK_RESPONSE_OK);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Let the window vanish now, not at the next turn of a main loop that may never come.
  while (gtk_events_pending()) gtk_main_iteration();
  // Closing an OK-only box is its OK, as with Win32.
  return ok_only || response == GTK_RESPONSE_OK ? kIdOk : kIdCancel;
}

}  // namespace launcher::platform::linux_backend
