# A program assembled (and, with SCRIPT, linked) against the examples' include and linker script
# of one memory size: gpasm -p PROCESSOR with -D PART_INC, REGION_INC and DEFINES, the source's
# folder and INCLUDES (where the build writes the include) on its include path, and gplink with
# SCRIPT. EXPECT says how it must end: "fits" (it links, and the HEX file's words lie below the
# region REGION, among the ID words and the configuration word, or in the EEPROM up to
# EEPROM_LAST), "no_link" (gplink refuses it) or "no_assembly" (gpasm refuses it).
#   cmake -D GPASM=... -D GPLINK=... -D SOURCE=... -D PROCESSOR=... -D INCLUDES=... -D REGION_INC=...
#         -D DEFINES=a=1;b=2 -D SCRIPT=... -D EXPECT=... -D REGION=... -D EEPROM_LAST=...
#         -D OUT=... -P linked_below_the_region.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(defines -D "PART_INC=<${PROCESSOR}.inc>" -D "REGION_INC=\"${REGION_INC}\"")
foreach(define IN LISTS DEFINES)
  list(APPEND defines -D ${define})
endforeach()
get_filename_component(folder ${SOURCE} DIRECTORY)
set(mode)
if(SCRIPT)
  set(mode -c)
endif()
execute_process(
  COMMAND ${GPASM} ${mode} -p ${PROCESSOR} ${defines} -I ${folder} -I ${INCLUDES} -o ${OUT}/program.o
          ${SOURCE}
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "no_assembly")
  if(status EQUAL 0)
    message(FATAL_ERROR "gpasm assembled a program that reaches the region:\n${output}")
  endif()
  if(NOT output MATCHES "reaches the bootloader's region")
    message(FATAL_ERROR "gpasm refused the program for another reason:\n${output}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gpasm could not assemble ${SOURCE} (status ${status}):\n${output}")
endif()
if(NOT SCRIPT)
  return()
endif()

execute_process(
  COMMAND ${GPLINK} -q -a inhx8m -s ${SCRIPT} -o ${OUT}/program.hex ${OUT}/program.o
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "no_link")
  if(status EQUAL 0)
    message(FATAL_ERROR "gplink linked a program that does not fit below the region")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gplink could not link ${SOURCE} with ${SCRIPT} (status ${status}):\n${output}")
endif()

# Each data record's words: its byte address halved, one word for two bytes.
file(STRINGS ${OUT}/program.hex records NO_HEX_CONVERSION)
set(words 0)
foreach(record IN LISTS records)
  if(NOT record MATCHES "^:([0-9A-F][0-9A-F])([0-9A-F][0-9A-F][0-9A-F][0-9A-F])00")
    continue()
  endif()
  math(EXPR first "0x${CMAKE_MATCH_2} / 2")
  math(EXPR last "${first} + 0x${CMAKE_MATCH_1} / 2 - 1")
  math(EXPR words "${words} + 0x${CMAKE_MATCH_1} / 2")
  if(last LESS REGION)
    continue()
  elseif(first GREATER_EQUAL 0x2000 AND last LESS_EQUAL 0x2007)
    continue()
  elseif(first GREATER_EQUAL 0x2100 AND last LESS_EQUAL EEPROM_LAST)
    continue()
  endif()
  message(FATAL_ERROR "${SOURCE} linked with ${SCRIPT} has words where a download cannot write: "
                      "${record}")
endforeach()
if(words EQUAL 0)
  message(FATAL_ERROR "${SOURCE} linked with ${SCRIPT} gave no words")
endif()
