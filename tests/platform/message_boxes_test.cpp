/*
 * Checks the text that two message box classes print to standard error and the answer they return,
 * with the GTK one run where no display can be reached.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "linux/console_message_boxes.h"
#include "linux/gtk_message_boxes.h"

namespace launcher::platform::linux_backend {
namespace {

struct Case {
  unsigned flags;
  int gtk_answer;
};

// Without a display the box cannot be shown: it is as if the user closed it.
TEST(GtkMessageBoxes, WithoutADisplayPrintsTheMessageAndAnswersAsClosed) {
  // GTK can connect through X11 or Wayland, so both variables must go. They stay unset for the
  // rest of the process.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Closing a box that has only OK still answers OK; the other two answer Cancel.
  const Case cases[] = {{kMbOk, kIdOk}, {kMbQuestionFlags, kIdCancel}, {kMbOkCancel, kIdCancel}};
  GtkMessageBoxes boxes;
  for (const Case& check : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.Show("找不到配置文件", "启动失败", check.flags), check.gtk_answer);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "启动失败: 找不到配置文件\n");
  }
}

TEST(ConsoleMessageBoxes, PrintsTheMessageAndAnswersOk) {
  ConsoleMessageBoxes boxes;
  // Even a question is answered with OK here, unlike in the GTK class without a display.
  for (unsigned flags : {kMbOk, kMbQuestionFlags}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.Show("text", "caption", flags), kIdOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "caption: text\n");
  }
}

}  // namespace
}  // namespace launcher::platform::linux_backend
