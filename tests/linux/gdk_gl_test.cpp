// GTK as the client starts it on a machine without a GPU: GDK offers no GL (it would load a
// software GL while it opens the display), and the setting that says so is gone from the
// environment again, so the programs the client starts keep their own GL.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "linux/gpu_presence.h"
#include "linux/gtk_support.h"

namespace launcher::testing {
namespace {

TEST(GdkGlTest, WithoutAGpuGdkOffersNoGlAndTheEnvironmentKeepsNoSignOfIt) {
  if (platform::linux_backend::MachineHasGpu()) GTEST_SKIP() << "this machine has a GPU";
  ASSERT_TRUE(platform::linux_backend::InitGtkOnX11());
  EXPECT_EQ(g_getenv("GDK_GL"), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_realize(window);
  GError* error = nullptr;
  GdkGLContext* context = gdk_window_create_gl_context(gtk_widget_get_window(window), &error);
  EXPECT_EQ(context, nullptr) << "GDK made a GL context";
  EXPECT_NE(error, nullptr);
  if (context != nullptr) g_object_unref(context);
  if (error != nullptr) g_error_free(error);
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace launcher::testing
