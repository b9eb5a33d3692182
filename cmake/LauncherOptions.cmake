# Warnings are errors in our own code only; third-party headers come in as SYSTEM.
add_library(launcher_options INTERFACE)
target_compile_options(launcher_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
if(LAUNCHER_SANITIZE)
  set(LAUNCHER_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${LAUNCHER_SANITIZER_FLAGS})
  add_link_options(${LAUNCHER_SANITIZER_FLAGS})
endif()
