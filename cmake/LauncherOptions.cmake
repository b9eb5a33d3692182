# Warnings are errors in our own code only; third-party headers come in as SYSTEM.
add_library(launcher_options INTERFACE)
target_compile_options(launcher_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
# GCC 12 reports std::string concatenation as an overlapping copy when it inlines it at -O2 and
# above (GCC bug 105651); the optimised builds would otherwise not compile.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(launcher_options INTERFACE -Wno-restrict)
endif()
# The shipped builds: -O2 (-O3 makes larger programs, no faster on the start-up path; MinGW's
# GCC 12 fails at -Os with link-time optimisation), every function and datum in a section of
# its own, so that the linker keeps only what is reached, and the program optimised whole at
# link time.
if(LAUNCHER_SHIPPED)
  set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(LINKER:--gc-sections)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
endif()
if(LAUNCHER_SANITIZE)
  set(LAUNCHER_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${LAUNCHER_SANITIZER_FLAGS})
  add_link_options(${LAUNCHER_SANITIZER_FLAGS})
endif()
if(LAUNCHER_TSAN)
  if(LAUNCHER_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot share a build with AddressSanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(LAUNCHER_FUZZ)
  # Every library is instrumented for libFuzzer's coverage; only the fuzz targets link its main.
  set(LAUNCHER_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${LAUNCHER_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
