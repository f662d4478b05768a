# Installs one manual page, run at install time (install(SCRIPT) in HexpushInstall.cmake): the
# page is configured again with the prefix it is being installed under, so that the paths it
# names (the documents and examples in share/doc/hexpush) are where this install puts them,
# whether that is `cmake --install --prefix`, the Debian package's /usr or the configured
# CMAKE_INSTALL_PREFIX. Then it is compressed as the build's own copy is (gzip -9n) and installed
# into share/man/man1. Set before it: HEXPUSH_MAN_PAGE_IN (the .1.in), HEXPUSH_MAN_PAGE_DIR (a
# folder of the build for the configured pages), PROJECT_VERSION and HEXPUSH_GZIP.
#
# Each destination configures into a folder of its own, so that installs that run at the same
# time (a package and a plain install) never write the same file.
set(HEXPUSH_DOC_DIR "${CMAKE_INSTALL_PREFIX}/share/doc/hexpush")
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(name ${HEXPUSH_MAN_PAGE_IN} NAME_WE)
set(page ${HEXPUSH_MAN_PAGE_DIR}/${destination}/${name}.1)
configure_file(${HEXPUSH_MAN_PAGE_IN} ${page} @ONLY)
execute_process(COMMAND ${HEXPUSH_GZIP} -9n -c ${page} OUTPUT_FILE ${page}.gz
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
file(INSTALL ${page}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man1")
