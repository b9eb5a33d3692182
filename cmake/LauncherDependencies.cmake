if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)  # the client ships as one executable
endif()
find_package(ZLIB REQUIRED)
# The client reads JSON itself; the Linux tools, tests and benchmarks write and read it with
# jsoncpp.
if(NOT WIN32)
  find_package(jsoncpp CONFIG REQUIRED)
endif()
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
if(WIN32)
  # Built from Debian's sources by scripts/setup-windows; named like the pkg-config target of
  # the native build so that both builds link the same name.
  find_library(MINIZIP_LIBRARY minizip REQUIRED)
  find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
  add_library(PkgConfig::MINIZIP STATIC IMPORTED)
  set_target_properties(PkgConfig::MINIZIP PROPERTIES
    IMPORTED_LOCATION ${MINIZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${MINIZIP_INCLUDE_DIR}/minizip
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
endif()
add_library(simpleini INTERFACE)
target_include_directories(simpleini SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_package(CURL REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(PNG REQUIRED)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
  pkg_check_modules(APPINDICATOR REQUIRED IMPORTED_TARGET ayatana-appindicator3-0.1)
  find_package(X11 REQUIRED)
  # Debian's cpp-httplib is a compiled library: its header declares, libcpp-httplib defines,
  # and its pkg-config flags (the TLS and compression switches) fix the class layouts.
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(httplib INTERFACE)
  find_package(Threads REQUIRED)
  target_link_libraries(httplib INTERFACE PkgConfig::CPPHTTPLIB Threads::Threads)
endif()

if(LAUNCHER_TESTS AND WIN32)
  # GoogleTest for the Windows test executables, compiled with the cross toolchain.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(LAUNCHER_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
