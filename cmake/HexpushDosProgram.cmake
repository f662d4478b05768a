# hexpush_dos_program(<target> <FILE.COM> <source>...): builds FILE.COM, an MS-DOS program, in the
# current binary directory from the sources and the runtime that every program of ours links; the
# target's property DOS_PROGRAM is its path. Sources are taken relative to the calling directory.
# Everything here is named by its full path, so the function works from any directory, whatever
# the order in which the directories are added.
#
# The objects are built by custom commands, not by an add_library: they are 16-bit real-mode code
# for another machine, compiled with flags of their own only (no C library, no start files, none
# of the build type's, the sanitizers' or the fuzzers' options that apply to every target of the
# host), and linked by ld with our linker script into a flat file, not by the compiler's driver.
include_guard(GLOBAL)

set(HEXPUSH_DOS_DIR ${PROJECT_SOURCE_DIR}/src/platform/dos)

set(HEXPUSH_DOS_FLAGS
  -m16 -march=i386 -Os -std=c++17 -Wall -Wextra
  -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables
  -fno-stack-protector -fno-threadsafe-statics -ffunction-sections -fdata-sections
  -nostdinc -isystem ${HEXPUSH_DOS_DIR}/include
  -I${PROJECT_SOURCE_DIR}/src -I${HEXPUSH_GENERATED_DIR} -I${HEXPUSH_DOS_DIR}
  -iquote ${PROJECT_SOURCE_DIR}
  -DHEXPUSH_PATH_ROOM=128
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Else g++ turns the loops of memset and memcpy into calls of themselves.
  list(APPEND HEXPUSH_DOS_FLAGS -fno-tree-loop-distribute-patterns)
else()
  list(APPEND HEXPUSH_DOS_FLAGS -fno-builtin)
endif()

# What every program of ours links: start-up and runtime. Each program brings its own entry.
set(HEXPUSH_DOS_RUNTIME
  ${HEXPUSH_DOS_DIR}/start.S
  ${HEXPUSH_DOS_DIR}/runtime/dos_calls.cpp
  ${HEXPUSH_DOS_DIR}/runtime/environment.cpp
  ${HEXPUSH_DOS_DIR}/runtime/format.cpp
  ${HEXPUSH_DOS_DIR}/runtime/program_start.cpp
  ${HEXPUSH_DOS_DIR}/runtime/stdio.cpp
  ${HEXPUSH_DOS_DIR}/runtime/string.cpp
)
set(HEXPUSH_DOS_LINKER_SCRIPT ${HEXPUSH_DOS_DIR}/com_program.ld)

function(hexpush_dos_program target file)
  set(objects "")
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir)
  set(sources ${ARGN} ${HEXPUSH_DOS_RUNTIME})
  list(REMOVE_DUPLICATES sources)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    string(MAKE_C_IDENTIFIER ${name} object_name)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${object_name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${CMAKE_CXX_COMPILER} ${HEXPUSH_DOS_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${name} for MS-DOS"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${file})
  add_custom_command(OUTPUT ${output}
    COMMAND ${HEXPUSH_DOS_LINKER} -m elf_i386 -T ${HEXPUSH_DOS_LINKER_SCRIPT} -nostdlib
            --gc-sections --no-check-sections -Map=${target}.map -o ${target}.elf ${objects}
    COMMAND ${HEXPUSH_DOS_OBJCOPY} -O binary ${target}.elf ${output}
    DEPENDS ${objects} ${HEXPUSH_DOS_LINKER_SCRIPT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Linking ${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  set_target_properties(${target} PROPERTIES DOS_PROGRAM ${output})
endfunction()
