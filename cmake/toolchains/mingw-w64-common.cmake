# MinGW-w64 cross build for LAUNCHER_MINGW_ARCH (set by the including toolchain file).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LAUNCHER_MINGW_ARCH})
set(LAUNCHER_MINGW_TRIPLE ${LAUNCHER_MINGW_ARCH}-w64-mingw32)
# Debian names the posix thread model's compilers, which give std::thread, with this suffix;
# another distribution's may have none.
set(LAUNCHER_MINGW_COMPILER_SUFFIX "-posix" CACHE STRING
  "What follows <triple>-gcc and <triple>-g++ in the names of the MinGW-w64 compilers")
# minizip, built with MinGW by scripts/setup-windows, lives in <root>/<triple>.
set(LAUNCHER_MINGW_LIBRARY_ROOT "/opt/launcher-mingw" CACHE PATH
  "The folder that holds a <triple> folder of the libraries built for each MinGW-w64 target")
# The compiler checks run in projects of their own, which see these only when passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  LAUNCHER_MINGW_COMPILER_SUFFIX LAUNCHER_MINGW_LIBRARY_ROOT)
set(CMAKE_C_COMPILER ${LAUNCHER_MINGW_TRIPLE}-gcc${LAUNCHER_MINGW_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${LAUNCHER_MINGW_TRIPLE}-g++${LAUNCHER_MINGW_COMPILER_SUFFIX})
set(CMAKE_RC_COMPILER ${LAUNCHER_MINGW_TRIPLE}-windres)
set(LAUNCHER_MINGW_PREFIX ${LAUNCHER_MINGW_LIBRARY_ROOT}/${LAUNCHER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${LAUNCHER_MINGW_TRIPLE} ${LAUNCHER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
