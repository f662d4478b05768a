# What the Windows build installs beside hexpush.exe, and the zip that CPack makes of it: the
# manual page as plain text (groff), the README and the licence, all with CR LF line ends, as
# Windows' editors expect.
include_guard(GLOBAL)

find_program(HEXPUSH_GROFF groff)
set(docs ${PROJECT_BINARY_DIR}/windows-docs)
set(crlf ${PROJECT_SOURCE_DIR}/cmake/HexpushCrLf.cmake)
set(files ${docs}/README.txt ${docs}/LICENSE.txt)
if(HEXPUSH_GROFF)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/hexpush.1.in ${docs}/hexpush.1 @ONLY)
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
add_custom_target(hexpush_windows_docs ALL DEPENDS ${files})
install(FILES ${files} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME hexpush)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME hexpush-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
