# The parts that the bootloader firmware serves, as the build needs them: read from
# firmware/parts.def, the one table of them, which the C++ code includes too
# (simulators/common/parts.h).
#
# hexpush_parts(<names> <images>) sets <names> to every part's name, as gpasm's processor (less
# its p) spells it, and <images> to the parts whose firmware files are built, each once, in the
# table's order. Any line of the table that opens with HEXPUSH_PART( and does not read as a row
# stops the configuration.
set(HEXPUSH_PARTS_TABLE ${PROJECT_SOURCE_DIR}/firmware/parts.def)

function(hexpush_parts names_var images_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HEXPUSH_PARTS_TABLE})
  file(STRINGS ${HEXPUSH_PARTS_TABLE} rows REGEX "^HEXPUSH_PART\\(")
  set(name "[0-9a-z]+")
  set(number "0x[0-9A-Fa-f]+")
  set(names)
  set(images)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^HEXPUSH_PART\\((${name}), ${number}, ${number}, f87xa?, (${name})\\)$")
      message(FATAL_ERROR "firmware/parts.def: not a row of the parts table: ${row}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    list(APPEND images ${CMAKE_MATCH_2})
  endforeach()
  list(REMOVE_DUPLICATES images)
  set(${names_var} ${names} PARENT_SCOPE)
  set(${images_var} ${images} PARENT_SCOPE)
endfunction()

# hexpush_part_figures(<part> <flash_words> <eeprom_bytes> <parts_of_image>) sets <flash_words>
# and <eeprom_bytes> to the row of <part> (as hexpush_parts names it), decimal, and
# <parts_of_image> to every part whose firmware file is that of <part>.
function(hexpush_part_figures part flash_var eeprom_var parts_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HEXPUSH_PARTS_TABLE})
  file(STRINGS ${HEXPUSH_PARTS_TABLE} rows REGEX "^HEXPUSH_PART\\(")
  set(found OFF)
  set(parts)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^HEXPUSH_PART\\(([0-9a-z]+), (0x[0-9A-Fa-f]+), (0x[0-9A-Fa-f]+), f87xa?, ([0-9a-z]+)\\)$")
      message(FATAL_ERROR "firmware/parts.def: not a row of the parts table: ${row}")
    endif()
    if(CMAKE_MATCH_1 STREQUAL part)
      math(EXPR flash "${CMAKE_MATCH_2}")
      math(EXPR eeprom "${CMAKE_MATCH_3}")
      set(image ${CMAKE_MATCH_4})
      set(found ON)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "firmware/parts.def: no part ${part}")
  endif()
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^HEXPUSH_PART\\(([0-9a-z]+), .*, ([0-9a-z]+)\\)$" _ "${row}")
    if(CMAKE_MATCH_2 STREQUAL image)
      list(APPEND parts ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${flash_var} ${flash} PARENT_SCOPE)
  set(${eeprom_var} ${eeprom} PARENT_SCOPE)
  set(${parts_var} ${parts} PARENT_SCOPE)
endfunction()
