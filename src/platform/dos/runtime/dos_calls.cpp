// INT 21h calls of the runtime and the machine layer (see dos_calls.h).
#include "dos_calls.h"

static uint16_t offset_of(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

uint16_t dos_last_error;

// The result of a call that sets the carry flag on an error, with AX holding the code then.
static int result_of(uint16_t ax, bool failed) {
    if (!failed)
        return ax;
    dos_last_error = ax;
    return -1;
}

int dos_read(uint16_t handle, void* buffer, uint16_t count) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x3F00}), "b"(handle), "c"(count), "d"(offset_of(buffer))
                 : "memory");
    return result_of(result, failed);
}

int dos_write(uint16_t handle, const void* buffer, uint16_t count) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x4000}), "b"(handle), "c"(count), "d"(offset_of(buffer))
                 : "memory");
    if (!failed && result < count)
        dos_last_error = DOS_DISK_FULL;
    return result_of(result, failed);
}

int dos_open_for_reading(const char* path) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x3D00}), "d"(offset_of(path))
                 : "memory");
    return result_of(result, failed);
}

int dos_create(const char* path) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x3C00}), "c"(uint16_t{0}), "d"(offset_of(path))
                 : "memory");
    return result_of(result, failed);
}

bool dos_close(uint16_t handle) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x3E00}), "b"(handle)
                 : "memory");
    return result_of(result, failed) >= 0;
}

bool dos_delete(const char* path) {
    uint16_t result;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(result), "=@ccc"(failed)
                 : "a"(uint16_t{0x4100}), "d"(offset_of(path))
                 : "memory");
    return result_of(result, failed) >= 0;
}

bool dos_rename(const char* from, const char* to) {
    // DS:DX is the old name, ES:DI the new one: ES is set to DS for the call.
    uint16_t result;
    bool failed;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %%ds\n\t"
        "popw %%es\n\t"
        "int $0x21\n\t"
        "popw %%es"
        : "=a"(result), "=@ccc"(failed)
        : "a"(uint16_t{0x5600}), "d"(offset_of(from)), "D"(offset_of(to))
        : "memory");
    return result_of(result, failed) >= 0;
}

void dos_terminate(uint8_t return_code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | return_code)) : "memory");
    __builtin_unreachable();
}

bool dos_input_waiting(void) {
    uint16_t result;
    asm volatile("int $0x21" : "=a"(result) : "a"(uint16_t{0x0B00}) : "memory", "cc");
    return (result & 0xFF) != 0;
}

uint8_t dos_read_char_without_echo(void) {
    uint16_t result;
    asm volatile("int $0x21" : "=a"(result) : "a"(uint16_t{0x0800}) : "memory", "cc");
    return static_cast<uint8_t>(result);
}

bool dos_handle_is_console_output(uint16_t handle) {
    uint16_t function = 0x4400;  // AX: the function in, the information word or an error out
    uint16_t information;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(function), "=d"(information), "=@ccc"(failed)
                 : "b"(handle)
                 : "memory");
    const uint16_t is_device = 0x80, is_console_output = 0x02;
    return !failed &&
           (information & (is_device | is_console_output)) == (is_device | is_console_output);
}

void dos_set_vector(uint8_t vector, uint16_t offset) {
    // DS:DX is the new entry: DS must be the code segment for the call.
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %%cs\n\t"
        "popw %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds"
        :
        : "a"(static_cast<uint16_t>(0x2500 | vector)), "d"(offset)
        : "memory", "cc");
}

uint16_t code_segment(void) {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}
