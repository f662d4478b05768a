# examples/eeprom-counter.asm as a program written the way of the 16F84 would be: assembled with
# examples/eeprom_write.inc's line that clears EECON1.EEPGD taken out, into OUT/eeprom-counter.hex
# (copies of both files beside it, where gpasm finds the include). The line must be there to take
# out: an include that no longer has it fails here, so that the tests built on this see the change.
#   cmake -D GPASM=... -D EXAMPLES=<the examples folder> -D OUT=... -P without_eepgd_cleared.cmake
file(READ ${EXAMPLES}/eeprom_write.inc include)
string(REGEX REPLACE "\n[ \t]*bcf[ \t]+EECON1,[ \t]*EEPGD[^\n]*" "" without "${include}")
if(without STREQUAL include)
  message(FATAL_ERROR "examples/eeprom_write.inc has no line `bcf EECON1, EEPGD` to take out")
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/eeprom_write.inc "${without}")
configure_file(${EXAMPLES}/eeprom-counter.asm ${OUT}/eeprom-counter.asm COPYONLY)
execute_process(
  COMMAND ${GPASM} -q -p p16f877 -a inhx8m -o eeprom-counter.hex eeprom-counter.asm
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gpasm could not assemble the example without EEPGD cleared:\n${output}")
endif()
