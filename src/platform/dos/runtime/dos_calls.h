// The MS-DOS and real-mode services that the runtime and the machine layer are built on: file
// handles and names through INT 21h, the process exit, and reads and writes of memory outside the
// data segment through FS. Buffers and paths are in the data segment (DS), as every object is.
// Each file call that fails leaves DOS's error code in dos_last_error, for the message about it.
#ifndef HEXPUSH_PLATFORM_DOS_DOS_CALLS_H
#define HEXPUSH_PLATFORM_DOS_DOS_CALLS_H

#include <stdint.h>

enum : uint16_t { STDOUT_HANDLE = 1, STDERR_HANDLE = 2 };

// DOS's error codes that the messages name or that the runtime gives its own refusals (no free
// stream, a mode it does not take). A write that moves fewer bytes than asked reports no error,
// only the short count: the disk is full, and DOS_DISK_FULL (the code that later DOS versions
// give it) stands for it.
enum dos_error : uint16_t {
    DOS_FILE_NOT_FOUND = 2,
    DOS_PATH_NOT_FOUND = 3,
    DOS_TOO_MANY_OPEN_FILES = 4,
    DOS_ACCESS_DENIED = 5,
    DOS_INVALID_ACCESS_CODE = 12,
    DOS_DISK_FULL = 0x27,
};
// The code of the last file call that failed (0 before any did).
extern uint16_t dos_last_error;

// Each returns the count moved or -1 when DOS reports an error (INT 21h 3Fh, 40h).
int dos_read(uint16_t handle, void* buffer, uint16_t count);
int dos_write(uint16_t handle, const void* buffer, uint16_t count);
// Opens an existing file for reading (INT 21h 3D00h); the handle, or -1.
int dos_open_for_reading(const char* path);
// Creates a file, or empties the one there, and opens it for writing (INT 21h 3Ch, attributes
// normal); the handle, or -1.
int dos_create(const char* path);
// Closes a handle (INT 21h 3Eh), which writes DOS's own buffers of a file out; false on an error.
bool dos_close(uint16_t handle);
// Deletes a file (INT 21h 41h); false on an error, DOS_FILE_NOT_FOUND when there was none.
bool dos_delete(const char* path);
// Gives a file another name, which must not exist yet (INT 21h 56h); false on an error.
bool dos_rename(const char* from, const char* to);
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
