# The 64-bit, tested under Wine, client.
set(LAUNCHER_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
