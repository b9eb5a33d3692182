/*
 * Answers both window requests with a null pointer and ignores the arguments, so a caller has to
 * check the result before using it.
 */
#include "platform/win32/win32_window_factory.h"

namespace launcher::platform::win32_backend {

std::unique_ptr<LauncherWindow> Win32WindowFactory::CreateLauncherWindow(BackgroundImage&,
                                                                         const std::string&,
                                                                         LauncherApp&) {
  return nullptr;
}

std::unique_ptr<GameWindow> Win32WindowFactory::CreateGameWindow(LauncherApp&) { return nullptr; }

}  // namespace launcher::platform::win32_backend
