# What the Windows build installs beside hexpush.exe, and the zip that CPack makes of it: the
# Windows manual as plain text (groff), the README and the licence, and docs\firmware.md and
# docs\firmware-clock.md, all with CR LF line ends, as Windows' editors expect; the examples with
# the include and linker script of each memory size; the firmware's sources; and the bootloader
# firmware's HEX files when the build that drives this one assembles them
# (HEXPUSH_WINDOWS_FIRMWARE_DIR, HexpushWindowsProgram.cmake).
#
# The Windows manual is hexpush(1) with the parts that differ on Windows swapped for the pieces
# in docs/windows (its README.md lists them): one source, so that what is added to the page
# reaches both. A part that is no longer found stops the configure.
include_guard(GLOBAL)

find_program(HEXPUSH_GROFF groff)
set(docs ${PROJECT_BINARY_DIR}/windows-docs)
set(crlf ${PROJECT_SOURCE_DIR}/cmake/HexpushCrLf.cmake)
set(files ${docs}/README.txt ${docs}/LICENSE.txt)

set(pieces ${PROJECT_SOURCE_DIR}/docs/windows)
# Replaces, in the variable text_var, the part that starts with begin and runs to end (end_kept OFF:
# end is replaced too) or up to end (ON: end stays), with the piece file; end "" is the page's end.
function(hexpush_swap text_var begin end end_kept piece)
  string(FIND "${${text_var}}" "${begin}" from)
  if(from EQUAL -1)
    message(FATAL_ERROR "The Windows manual: \"${begin}\" is no longer in hexpush.1.in "
                        "(docs/windows/README.md)")
  endif()
  string(SUBSTRING "${${text_var}}" ${from} -1 rest)
  string(LENGTH "${${text_var}}" length)
  if(end STREQUAL "")
    set(to ${length})
  else()
    string(FIND "${rest}" "${end}" to)
    if(to EQUAL -1)
      message(FATAL_ERROR "The Windows manual: no \"${end}\" after \"${begin}\" in hexpush.1.in")
    endif()
    if(NOT end_kept)
      string(LENGTH "${end}" end_length)
      math(EXPR to "${to} + ${end_length}")
    endif()
    math(EXPR to "${from} + ${to}")
  endif()
  file(READ ${pieces}/${piece} text)
  if(end_kept)
    string(REGEX REPLACE "\n$" "" text "${text}")
  endif()
  string(SUBSTRING "${${text_var}}" 0 ${from} head)
  string(SUBSTRING "${${text_var}}" ${to} -1 tail)
  set(${text_var} "${head}${text}${tail}" PARENT_SCOPE)
endfunction()

set(linux_page ${PROJECT_SOURCE_DIR}/docs/man/hexpush.1.in)
file(GLOB piece_files ${pieces}/*.man)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${linux_page} ${piece_files})
file(READ ${linux_page} page)
hexpush_swap(page ".BI \\-P port" "\n.RE\n" OFF port-option.man)
hexpush_swap(page ".PP\nA run ended by SIGINT" "\n.SH " ON exit-break.man)
hexpush_swap(page ".SH SERIAL DEVICE\n" "\n.SH " ON serial-device.man)
hexpush_swap(page ".SS The serial device\n" "\n.S" ON device-messages.man)
hexpush_swap(page ".SH FILES\n" "\n.SH " ON files.man)
hexpush_swap(page ".SH EXAMPLES\n" "\n.SH " ON examples.man)
hexpush_swap(page ".SH SEE ALSO\n" "" ON see-also.man)
# The device of the output's examples.
string(REPLACE "/dev/ttyUSB0" "COM5" page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(CONFIGURE OUTPUT ${docs}/hexpush.1 CONTENT "${page}" @ONLY)

if(HEXPUSH_GROFF)
  add_custom_command(OUTPUT ${docs}/hexpush-manual.txt
    COMMAND ${HEXPUSH_GROFF} -man -Tascii -P-cbou ${docs}/hexpush.1 > ${docs}/manual.lf
    COMMAND ${CMAKE_COMMAND} -DIN=${docs}/manual.lf -DOUT=${docs}/hexpush-manual.txt -P ${crlf}
    DEPENDS ${docs}/hexpush.1 ${crlf}
    VERBATIM)
  list(APPEND files ${docs}/hexpush-manual.txt)
else()
  message(WARNING "groff not found: the Windows zip is made without the manual "
                  "(apt-get install groff-base)")
endif()
add_custom_command(OUTPUT ${docs}/README.txt
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md -DOUT=${docs}/README.txt
          -P ${crlf}
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${crlf}
  VERBATIM)
add_custom_command(OUTPUT ${docs}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${docs}/LICENSE.txt -P ${crlf}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${crlf}
  VERBATIM)
# The firmware's documents, in docs\ as README.txt's links name them.
set(firmware_docs)
foreach(document firmware.md firmware-clock.md)
  add_custom_command(OUTPUT ${docs}/docs/${document}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/${document}
            -DOUT=${docs}/docs/${document} -P ${crlf}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${document} ${crlf}
    VERBATIM)
  list(APPEND firmware_docs ${docs}/docs/${document})
endforeach()
add_custom_target(hexpush_windows_docs ALL DEPENDS ${files} ${firmware_docs})
install(FILES ${files} DESTINATION .)
install(FILES ${firmware_docs} DESTINATION docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples PATTERN "*.in" EXCLUDE)
include(HexpushExamples)
hexpush_example_files(${PROJECT_BINARY_DIR}/examples example_files)
install(FILES ${example_files} DESTINATION examples)
# The firmware's sources, for a bootloader built for another crystal (docs/firmware-clock.md).
file(GLOB firmware_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/firmware/*.asm
     ${PROJECT_SOURCE_DIR}/firmware/*.inc ${PROJECT_SOURCE_DIR}/firmware/parts.def)
install(FILES ${firmware_sources} DESTINATION firmware/source)
if(HEXPUSH_WINDOWS_FIRMWARE_DIR)
  install(DIRECTORY ${HEXPUSH_WINDOWS_FIRMWARE_DIR}/ DESTINATION firmware
          FILES_MATCHING PATTERN "hexpush-boot-*.hex"
          PATTERN CMakeFiles EXCLUDE PATTERN listings EXCLUDE)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME hexpush)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME hexpush-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
