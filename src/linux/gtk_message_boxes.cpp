#include "linux/gtk_message_boxes.h"

#include <gtk/gtk.h>

#include <string>

#include "linux/console_message_boxes.h"
#include "linux/gtk_support.h"

namespace launcher::platform::linux_backend {

namespace {

constexpr unsigned kButtonsMask = 0xF;
constexpr unsigned kIconMask = 0xF0;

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

}  // namespace

int GtkMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
  return ShowMessageDialog(nullptr, text, caption, flags);
}

int ShowMessageDialog(GtkWindow* owner, std::string_view text, std::string_view caption,
                      unsigned flags) {
  WriteMessageLine(text, caption);
  const bool ok_only = (flags & kButtonsMask) == kMbOk;
  // A box that cannot be shown counts as closed: OK when that is the only answer.
  if (!InitGtkOnX11()) return ok_only ? kIdOk : kIdCancel;

  GtkWidget* dialog = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, MessageTypeFor(flags),
                                             ok_only ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
                                             ValidUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ValidUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog),
                          owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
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
