// The MS-DOS and real-mode services that the runtime and the machine layer are built on: file
// handles through INT 21h, the process exit, and reads and writes of memory outside the data
// segment through FS. Buffers and paths are in the data segment (DS), as every object is.
#ifndef HEXPUSH_PLATFORM_DOS_DOS_CALLS_H
#define HEXPUSH_PLATFORM_DOS_DOS_CALLS_H

#include <stdint.h>

enum : uint16_t { STDOUT_HANDLE = 1, STDERR_HANDLE = 2 };

// Each returns the count moved or -1 when DOS reports an error (INT 21h 3Fh, 40h).
int dos_read(uint16_t handle, void* buffer, uint16_t count);
int dos_write(uint16_t handle, const void* buffer, uint16_t count);
// Opens an existing file for reading (INT 21h 3D00h); the handle, or -1.
int dos_open_for_reading(const char* path);
void dos_close(uint16_t handle);
[[noreturn]] void dos_terminate(uint8_t return_code);

// The character-input status and character input without echo (INT 21h 0Bh, 08h); both let
// DOS act on a pending Ctrl-C or Ctrl-Break by issuing INT 23h.
bool dos_input_waiting(void);
uint8_t dos_read_char_without_echo(void);
// True when handle is the console's output device, not a file or another device (INT 21h 4400h:
// the device bit and the standard-output bit of its information word).
bool dos_handle_is_console_output(uint16_t handle);
// Sets vector to CS:offset through DOS (INT 21h 25h).
void dos_set_vector(uint8_t vector, uint16_t offset);

uint16_t code_segment(void);

inline uint8_t far_read_byte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

inline uint16_t far_read_word(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

#endif
