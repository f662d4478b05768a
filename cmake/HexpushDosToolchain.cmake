# Whether this host can build our MS-DOS programs: g++ or clang++ with -m16 (16-bit real-mode
# code), GNU ld with the elf_i386 emulation, and objcopy. Sets HEXPUSH_DOS_TOOLCHAIN_FOUND.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

find_program(HEXPUSH_DOS_LINKER NAMES ld.bfd ld)
find_program(HEXPUSH_DOS_OBJCOPY NAMES objcopy llvm-objcopy)

function(hexpush_check_dos_toolchain)
  set(found FALSE)
  if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND HEXPUSH_DOS_LINKER AND HEXPUSH_DOS_OBJCOPY)
    execute_process(COMMAND ${HEXPUSH_DOS_LINKER} -V OUTPUT_VARIABLE emulations ERROR_QUIET)
    if(emulations MATCHES "elf_i386")
      set(CMAKE_REQUIRED_FLAGS "-m16 -ffreestanding")
      set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
      check_cxx_source_compiles("int next(int x) { return x + 1; }" HEXPUSH_DOS_COMPILER_M16)
      if(HEXPUSH_DOS_COMPILER_M16)
        set(found TRUE)
      endif()
    endif()
  endif()
  set(HEXPUSH_DOS_TOOLCHAIN_FOUND ${found} PARENT_SCOPE)
endfunction()

hexpush_check_dos_toolchain()
