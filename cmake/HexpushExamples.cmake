# The examples that the build makes for programs that hexpush downloads: for each memory size
# that the firmware serves (each image of firmware/parts.def), a gpasm include with the figures
# of the bootloader's region and a gplink script that keeps a program's code out of it, from
# examples/hexpush-region.inc.in and hexpush-region.lkr.in. The figures are taken from
# firmware/memory_map.inc, whose macros (BOOT_START, EEPROM_MARKER_S) are worked out here for
# each part's row, so that they have one home.
#
# hexpush_example_files(<folder> <files>) writes hexpush-<image>.inc and hexpush-<image>.lkr into
# <folder> and sets <files> to their paths.
include_guard(GLOBAL)
include(HexpushParts)

set(HEXPUSH_MEMORY_MAP ${PROJECT_SOURCE_DIR}/firmware/memory_map.inc)

# The value of the memory map's name, a plain #define or a macro of one argument applied to
# argument, as a decimal number.
function(hexpush_memory_map_value name argument out_var)
  file(STRINGS ${HEXPUSH_MEMORY_MAP} lines REGEX "^#define ")
  set(body)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#define ${name}\\(([a-z_]+)\\) (.*)$")
      string(REPLACE "${CMAKE_MATCH_1}" "${argument}" body "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^#define ${name} (.*)$")
      set(body "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(body STREQUAL "")
    message(FATAL_ERROR "firmware/memory_map.inc: no ${name}")
  endif()
  # The names that the body uses, each a plain #define.
  string(REGEX MATCHALL "[A-Z][A-Z_]+" names "${body}")
  foreach(used IN LISTS names)
    hexpush_memory_map_value(${used} "" value)
    string(REPLACE "${used}" "${value}" body "${body}")
  endforeach()
  math(EXPR value "${body}")
  set(${out_var} ${value} PARENT_SCOPE)
endfunction()

function(hexpush_hex4 value out_var)
  math(EXPR text "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${text}" 2 -1 digits)
  string(TOUPPER "${digits}" digits)
  string(LENGTH "${digits}" length)
  while(length LESS 4)
    string(PREPEND digits 0)
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out_var} "0x${digits}" PARENT_SCOPE)
endfunction()

function(hexpush_example_files folder files_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HEXPUSH_MEMORY_MAP})
  hexpush_parts(names images)
  hexpush_memory_map_value(EEPROM_BASE "" eeprom_base)
  hexpush_memory_map_value(ID_BASE "" id_base)
  hexpush_memory_map_value(ID_COUNT "" id_count)
  hexpush_memory_map_value(CONFIG_ADDRESS "" config_address)
  set(files)
  foreach(image IN LISTS images)
    hexpush_part_figures(${image} flash eeprom parts)
    hexpush_memory_map_value(BOOT_START ${flash} region)
    hexpush_memory_map_value(EEPROM_MARKER_S ${eeprom} marker)
    math(EXPR flash_last "${flash} - 1")
    math(EXPR marker_word "${eeprom_base} + ${marker}")
    math(EXPR eeprom_last "${marker_word} - 1")
    math(EXPR id_last "${id_base} + ${id_count} - 1")
    foreach(figure flash flash_last region marker_word eeprom_last eeprom_base id_base id_last
                   config_address)
      hexpush_hex4(${${figure}} HEX_${figure})
    endforeach()
    string(TOUPPER "${image}" IMAGE)
    string(TOUPPER "${parts}" PARTS)
    string(REPLACE ";" ", PIC" PARTS "PIC${PARTS}")

    # The include: one check for each part of the memory size that the processor is one of them.
    set(PART_CHECKS)
    foreach(part IN LISTS parts)
      string(TOUPPER "${part}" PART)
      string(APPEND PART_CHECKS "        ifdef   __${PART}\nHEXPUSH_SIZE_MATCHES set 1\n        endif\n")
    endforeach()

    # The code pages of 2K words below the region, the last one ending where the region starts.
    set(CODE_PAGES)
    set(start 0)
    set(page 0)
    while(start LESS region)
      math(EXPR end "${start} + 0x800 - 1")
      if(NOT end LESS region)
        math(EXPR end "${region} - 1")
      endif()
      hexpush_hex4(${start} from)
      hexpush_hex4(${end} to)
      string(APPEND CODE_PAGES "CODEPAGE   NAME=page${page}      START=${from}   END=${to}\n")
      math(EXPR start "${start} + 0x800")
      math(EXPR page "${page} + 1")
    endwhile()
    string(STRIP "${CODE_PAGES}" CODE_PAGES)

    # The RAM: the 8K parts have four banks of their own and 16 bytes seen in all; on the 4K
    # parts banks 2 and 3 show banks 0 and 1, which hold 96 bytes each.
    if(flash EQUAL 8192)
      set(DATA_BANKS "DATABANK   NAME=gpr0       START=0x20      END=0x6F
DATABANK   NAME=gpr1       START=0xA0      END=0xEF
DATABANK   NAME=gpr2       START=0x110     END=0x16F
DATABANK   NAME=gpr3       START=0x190     END=0x1EF
SHAREBANK  NAME=gprnobnk   START=0x70      END=0x7F
SHAREBANK  NAME=gprnobnk   START=0xF0      END=0xFF      PROTECTED
SHAREBANK  NAME=gprnobnk   START=0x170     END=0x17F     PROTECTED
SHAREBANK  NAME=gprnobnk   START=0x1F0     END=0x1FF     PROTECTED")
    else()
      set(DATA_BANKS "DATABANK   NAME=gpr0       START=0x20      END=0x7F
DATABANK   NAME=gpr1       START=0xA0      END=0xFF")
    endif()

    configure_file(${PROJECT_SOURCE_DIR}/examples/hexpush-region.inc.in
                   ${folder}/hexpush-${image}.inc @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/examples/hexpush-region.lkr.in
                   ${folder}/hexpush-${image}.lkr @ONLY)
    list(APPEND files ${folder}/hexpush-${image}.inc ${folder}/hexpush-${image}.lkr)
  endforeach()
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()
