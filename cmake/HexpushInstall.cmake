# Installing and packaging: the programs install themselves where they are defined; this adds the
# manual pages, the user documents, the examples (with the include and linker script of each
# memory size), the firmware's sources, the bash completion, the copyright file and the
# changelog, and sets up CPack, which makes a Debian package of the whole install (`cpack` in the
# build folder gives hexpush_<version>_<arch>.deb). The manual pages and the changelog are written into the build
# with the project's version, and installed compressed (gzip -9n, without a name or a time in
# the header, so that the same sources give the same package), as Debian's policy asks.
include_guard(GLOBAL)

find_program(HEXPUSH_GZIP gzip REQUIRED)

set(HEXPUSH_PACKAGE_MAINTAINER "HEXPUSH developers <hexpush@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The manual pages with the version, in the build's docs/man, where the docs tests read them.
# hexpush-target's and hexpush-chip's are installed only where the programs are built.
set(HEXPUSH_MAN_DIR ${PROJECT_BINARY_DIR}/docs/man)
set(HEXPUSH_MAN_PAGES hexpush hexpush-target hexpush-chip)

set(staging ${PROJECT_BINARY_DIR}/packaging)

# hexpush_gzip(<file> <compressed>): compresses file into compressed, now and at every configure.
function(hexpush_gzip file compressed)
  execute_process(COMMAND ${HEXPUSH_GZIP} -9n -c ${file} OUTPUT_FILE ${compressed}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()

# The pages name the documents' folder under the install prefix: the build's copy the configured
# one, an installed copy the one it is installed under (cmake/HexpushManPage.cmake configures it
# again then).
set(HEXPUSH_DOC_DIR ${CMAKE_INSTALL_PREFIX}/share/doc/hexpush)
foreach(page IN LISTS HEXPUSH_MAN_PAGES)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${HEXPUSH_MAN_DIR}/${page}.1 @ONLY)
  if(page STREQUAL "hexpush" OR TARGET ${page})
    install(CODE "set(HEXPUSH_MAN_PAGE_IN \"${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in\")
      set(HEXPUSH_MAN_PAGE_DIR \"${staging}/installed-man1\")
      set(PROJECT_VERSION \"${PROJECT_VERSION}\")
      set(HEXPUSH_GZIP \"${HEXPUSH_GZIP}\")")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/HexpushManPage.cmake)
  endif()
endforeach()

# The copyright file in Debian's machine-readable format, its notice and licence text taken from
# LICENSE; a description's continuation lines start with a space, an empty one is " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${license}")
set(HEXPUSH_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(HEXPUSH_LICENSE_TEXT " ${license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${staging}/copyright @ONLY)

configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${staging}/changelog @ONLY)
hexpush_gzip(${staging}/changelog ${staging}/changelog.gz)

install(FILES docs/host.md docs/protocol.md docs/firmware.md docs/firmware-clock.md
              ${staging}/copyright ${staging}/changelog.gz
        DESTINATION share/doc/hexpush)
# The examples, and beside them the gpasm include and gplink script of each memory size, which the
# build writes from their templates (HexpushExamples.cmake; the tests use them from here).
include(HexpushExamples)
set(HEXPUSH_EXAMPLES_DIR ${PROJECT_BINARY_DIR}/examples)
hexpush_example_files(${HEXPUSH_EXAMPLES_DIR} example_files)
install(DIRECTORY examples/ DESTINATION share/doc/hexpush/examples PATTERN "*.in" EXCLUDE)
install(FILES ${example_files} DESTINATION share/doc/hexpush/examples)
# The firmware's sources, for a bootloader built for another crystal (docs/firmware-clock.md).
file(GLOB firmware_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/firmware/*.asm
     ${PROJECT_SOURCE_DIR}/firmware/*.inc ${PROJECT_SOURCE_DIR}/firmware/parts.def)
install(FILES ${firmware_sources} DESTINATION share/hexpush/firmware/source)
# bash completion, where bash-completion looks for a command's own file.
install(FILES packaging/hexpush.bash-completion DESTINATION share/bash-completion/completions
        RENAME hexpush)

set(CPACK_GENERATOR DEB)
# With hexpush.exe built (HexpushWindowsProgram.cmake), `cpack` also makes its zip, from the
# Windows build's own install (cmake/HexpushCPackPerGenerator.cmake.in).
if(HEXPUSH_WINDOWS)
  list(APPEND CPACK_GENERATOR ZIP)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/HexpushCPackPerGenerator.cmake.in
                 ${PROJECT_BINARY_DIR}/HexpushCPackPerGenerator.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/HexpushCPackPerGenerator.cmake)
endif()
set(CPACK_PACKAGE_NAME hexpush)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HEXPUSH_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "download Intel HEX programs into a PIC16F87x through its serial bootloader")
# The long description as dpkg shows it: lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "hexpush finds the serial bootloader on a PIC16F87x, sends the words of an
Intel HEX file in checksummed blocks of up to 16 words and starts the loaded
program. It works with USB-serial adapters and built-in serial ports.
hexpush-target, a simulated bootloader on a pseudo-terminal, lets you try it
and test with it without a board.")
if(TARGET hexpush_firmware)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
The package also brings HEXPUSH's own bootloader firmware for the
PIC16F873/874/876/877, as HEX files for a device programmer (docs/firmware.md).")
endif()
if(TARGET hexpush-chip)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
hexpush-chip runs that firmware on a PIC16F877 simulated by gpsim.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# hexpush-chip runs the simulator, which the rest of the package does without.
if(TARGET hexpush-chip)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS gpsim)
endif()
find_program(HEXPUSH_DPKG dpkg)
if(HEXPUSH_DPKG)
  execute_process(COMMAND ${HEXPUSH_DPKG} --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
include(CPack)
