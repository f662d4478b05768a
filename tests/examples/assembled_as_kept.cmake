# One example's kept HEX file against gpasm's output for its source: gpasm -p PROCESSOR -a FORMAT
# on EXAMPLES/SOURCE, written into the folder OUT (emptied first), must be EXAMPLES/KEPT byte for
# byte. The source's includes are looked for in EXAMPLES, as gpasm does when run there.
#   cmake -D GPASM=... -D EXAMPLES=... -D KEPT=... -D SOURCE=... -D PROCESSOR=... -D FORMAT=...
#         -D OUT=... -P assembled_as_kept.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GPASM} -q -p ${PROCESSOR} -a ${FORMAT} -I ${EXAMPLES} -o ${OUT}/${KEPT}
          ${EXAMPLES}/${SOURCE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gpasm could not assemble examples/${SOURCE} (status ${status}):\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${KEPT} ${EXAMPLES}/${KEPT}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${OUT}/${KEPT} made)
  file(READ ${EXAMPLES}/${KEPT} kept)
  message(FATAL_ERROR "examples/${KEPT} is not what gpasm makes of examples/${SOURCE}: assemble "
                      "it again as examples/README.md says.\ngpasm makes:\n${made}\nkept:\n${kept}")
endif()
