# hexpush.exe, the program for Windows, as an extra of the normal build: when the mingw-w64 cross
# compiler is there (Debian's g++-mingw-w64-x86-64-posix), this same source tree is built again
# in windows/ with cmake/HexpushMingwToolchain.cmake and without tests. -DHEXPUSH_WINDOWS=OFF
# leaves it out.
#
# The target hexpush_windows builds it; its property WINDOWS_PROGRAM is the full path of
# hexpush.exe. `cpack` makes, beside the Debian package, hexpush-<version>-windows-x64.zip from
# the Windows build's install (hexpush.exe, the Windows manual as text, the README, the licence,
# the examples and, where this build assembles it, the bootloader firmware).
include_guard(GLOBAL)

find_program(HEXPUSH_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(HEXPUSH_MINGW_CXX)
  set(found ON)
else()
  set(found OFF)
endif()
option(HEXPUSH_WINDOWS "Build hexpush.exe for Windows (needs x86_64-w64-mingw32-g++-posix)" ${found})

if(HEXPUSH_WINDOWS)
  if(NOT HEXPUSH_MINGW_CXX)
    message(FATAL_ERROR "HEXPUSH_WINDOWS needs x86_64-w64-mingw32-g++-posix "
                        "(apt-get install g++-mingw-w64-x86-64-posix)")
  endif()
  include(ExternalProject)
  set(HEXPUSH_WINDOWS_BUILD_DIR ${PROJECT_BINARY_DIR}/windows)
  # The firmware's HEX files come from this build (firmware/CMakeLists.txt, with gpasm): the zip
  # takes them from its folder when cpack installs the Windows build.
  find_program(HEXPUSH_GPASM gpasm)
  set(firmware_arg)
  if(HEXPUSH_GPASM)
    set(firmware_arg -DHEXPUSH_WINDOWS_FIRMWARE_DIR=${PROJECT_BINARY_DIR}/firmware)
  endif()
  # The cross build's own CMake generator is the one of this build; it is rebuilt at every build
  # of this one (a no-op when nothing changed), so that an edited source reaches hexpush.exe.
  ExternalProject_Add(hexpush_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${HEXPUSH_WINDOWS_BUILD_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/HexpushMingwToolchain.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DHEXPUSH_TESTS=OFF
      ${firmware_arg}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${HEXPUSH_WINDOWS_BUILD_DIR}/hexpush.exe
    USES_TERMINAL_BUILD OFF
  )
  set_target_properties(hexpush_windows PROPERTIES
    WINDOWS_PROGRAM ${HEXPUSH_WINDOWS_BUILD_DIR}/hexpush.exe)
  message(STATUS "hexpush.exe for Windows: ${HEXPUSH_WINDOWS_BUILD_DIR}/hexpush.exe")
elseif(HEXPUSH_MINGW_CXX)
  message(STATUS "hexpush.exe for Windows is left out (HEXPUSH_WINDOWS=OFF)")
else()
  message(STATUS "hexpush.exe for Windows is left out: no x86_64-w64-mingw32-g++-posix "
                 "(apt-get install g++-mingw-w64-x86-64-posix)")
endif()
