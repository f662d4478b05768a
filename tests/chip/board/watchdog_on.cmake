# Writes OUTPUT, a copy of the bootloader's SOURCE (firmware/bootloader.asm) with the watchdog
# on in its configuration word: the one _WDT_OFF of its __CONFIG line made _WDT_ON. Run with
# cmake -D SOURCE=... -D OUTPUT=... -P watchdog_on.cmake; a source whose configuration word does
# not say _WDT_OFF once stops the build, so that the copy never runs with the watchdog off.
file(STRINGS ${SOURCE} config REGEX "^[ \t]*__CONFIG")
list(LENGTH config lines)
string(REGEX MATCHALL "_WDT_OFF" off "${config}")
list(LENGTH off offs)
if(NOT lines EQUAL 1 OR NOT offs EQUAL 1)
  message(FATAL_ERROR "${SOURCE}: no one __CONFIG line with one _WDT_OFF: ${config}")
endif()
file(READ ${SOURCE} text)
string(REPLACE "_WDT_OFF" "_WDT_ON" text "${text}")
file(WRITE ${OUTPUT} "${text}")
