// The machine interface: the few PC facilities that the serial link is written against.
//
// The program drives an 8250 UART and an 8259 interrupt controller through I/O ports, hooks an
// interrupt vector, holds interrupts off around shared state, times its waits by the BIOS tick
// count and looks at the keyboard. On a PC under MS-DOS these are the hardware itself
// (src/platform/dos); on a host they are a small virtual PC (src/platform/model) whose UART is
// backed by a real serial device through the system's back end (src/platform/posix for POSIX,
// src/platform/win32 for Windows); unit tests link a recording double
// (tests/support). Which one is linked is chosen by the build.
//
// Promises common to every implementation:
//  - io_write/io_read reach the register at once, in program order; unknown ports read 0xFF.
//  - exchange_vector swaps one vector-table entry as a single step.
//  - While interrupts are disabled no handler runs; a request raised meanwhile is taken once
//    they are enabled again (at enable_interrupts, at any later call, or in wait_for_interrupt).
//  - wait_for_interrupt may return at once (the PC's busy poll) or sleep until something that
//    can matter to a waiting receive happens: a byte on the line, the next tick, a break.
//  - A break (Ctrl-C, or a terminating signal on the host) runs the break routine, which must
//    put the port back, and then ends the process; it is acted on only inside these calls.
#ifndef HEXPUSH_PLATFORM_MACHINE_H
#define HEXPUSH_PLATFORM_MACHINE_H

#include <stdint.h>

// The longest path, in characters, that the file calls below take: the program's own copies of a
// path (a file name with ".HEX" added, the name written beside a file) hold this many. The DOS
// build sets 128, as MS-DOS takes no longer path and its command line is shorter still.
#ifndef HEXPUSH_PATH_ROOM
#define HEXPUSH_PATH_ROOM 4096
#endif

// A real-mode far address: segment in the upper 16 bits, offset in the lower 16.
typedef uint32_t far_address;

typedef void (*interrupt_handler)(void);
typedef void (*break_routine)(void);

void io_write(uint16_t port, uint8_t value);
uint8_t io_read(uint16_t port);

// The far address at which the vector table can reach handler.
far_address handler_address(interrupt_handler handler);
// Stores entry into vector table slot number vector and gives back what the slot held.
far_address exchange_vector(uint8_t vector, far_address entry);

void disable_interrupts(void);
void enable_interrupts(void);

// Low 16 bits of the timer tick count, about 18.2 ticks a second.
uint16_t read_tick_count(void);

// Nonzero when a key can be read without waiting; read_key takes it without echo.
int key_waiting(void);
uint8_t read_key(void);

void wait_for_interrupt(void);

// Nonzero when standard output goes to a terminal (the console), so that a line may be redrawn in
// place; 0 when it goes to a file or a pipe.
int output_is_terminal(void);

// Binds the UART at base to its line; the port text is looked at only for what the base leaves
// open (on a host, a device path for COM1). Returns 1 when the line can be used; 0 after the
// reason has been printed on standard error (the caller ends the run).
int attach_port(uint16_t base, const char* port_text);
// The line that attach_port bound the UART to, by the name that every message about the port
// gives it: on a host the device that was opened (or refused), such as /dev/ttyUSB0 for the text
// ttyUSB0 or \\.\COM5 for COM5; on the PC, which has no devices by name, the port text itself.
const char* port_device_name(void);

// What the file system holds at a path, as the HEX reader needs to know it: nothing, a regular
// file, a directory, or something else (a device, a pipe). For a regular file, its size and
// modification time, which a write changes; the time is in the system's own units, only ever
// compared. Looking opens nothing.
enum file_kind { FILE_NONE, FILE_REGULAR, FILE_DIRECTORY, FILE_OTHER };
struct file_facts {
    file_kind kind;
    uint32_t size;  // the low 32 bits
    uint32_t time_high, time_low;
};
void look_at_file(const char* path, file_facts* facts);

// Puts the file at from in the place of the file at to, replacing what stands there, and returns
// 1; or 0 after the reason has been printed on standard error, with from still there. Both names
// are in the same folder, so that on a host the move is one step that no reader sees half done
// and a failure leaves to as it was; on MS-DOS it is a delete and a rename, and a rename that
// fails leaves to gone.
int replace_file(const char* from, const char* to);
// The system's words for why the last file call failed (fopen, a write, fclose, remove): such as
// "Permission denied". Only meaningful right after a call that failed.
const char* file_error_text(void);

// The routine that a break or a lost line runs before the process ends: it must restore the
// port and flush standard output. Set once, before attach_port.
void set_break_routine(break_routine routine);

// Ends the process with status after the line has been given back as it was found.
[[noreturn]] void machine_exit(int status);

#endif
