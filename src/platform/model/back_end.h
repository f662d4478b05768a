// The back end: what the virtual PC asks of the operating system it runs on.
//
// The virtual PC (virtual_pc.cpp, emulated_uart.cpp) is the same on every host: two 8250s, the
// 8259, the vector table and the interrupt rules. Under it, one back end per system (posix/ for
// Linux and macOS, win32/ for Windows) gives it these few things, and nothing else of the system
// is seen. Each back end has a file for each of them, named after it (line.cpp, clock.cpp,
// keyboard.cpp, break.cpp, console.cpp, files.cpp), and helpers of its own beside them:
//  - the line: the serial device behind the UART that the program chose, opened exclusively and
//    set raw; line settings and modem lines applied; bytes read and written without blocking; a
//    wait until it is readable, a deadline passes or a break arrives; what it holds to send
//    dropped; and given back as found;
//  - the clock: the PC's tick count (1193182/65536 ticks a second) from a monotonic clock;
//  - the keyboard: a key looked at and taken without echo, when standard input is a console;
//  - the break: noted when it arrives (on any thread or in a signal handler) and acted on only
//    when the virtual PC asks; the process then ends in the system's own way for a break;
//  - the console: standard output followed, so that a message of the host's own can start on a
//    line of its own, and whether it is a terminal;
//  - the files: what stands at a path, for the HEX reader (look_at_file in machine.h), and a
//    file moved over another (replace_file) for --read.
// No call here prints: a line that could not be opened comes back with why (line_open_result),
// and the virtual PC says so on standard error.
#ifndef HEXPUSH_PLATFORM_MODEL_BACK_END_H
#define HEXPUSH_PLATFORM_MODEL_BACK_END_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "platform/machine.h"

struct line_settings {
    unsigned long baud;
    int data_bits;  // 5 to 8
    int stop_bits;  // 1 or 2
    char parity;    // 'N', 'O', 'E', 'M' or 'S'
    bool operator==(const line_settings& o) const {
        return baud == o.baud && data_bits == o.data_bits && stop_bits == o.stop_bits &&
               parity == o.parity;
    }
};

// --- The line ---

// How an open of the line ended; the virtual PC prints the message for each refusal.
enum class line_open_status {
    opened,
    cannot_open,        // the system refused it, for the reason given
    in_use,             // another program holds the device
    not_a_serial_port,  // the device is no serial line (not a terminal, not a COM port)
    own_terminal,       // the terminal that this program runs on (POSIX only)
};
struct line_open_result {
    line_open_status status = line_open_status::opened;
    std::string reason;  // cannot_open: the system's text for the refusal
    std::string advice;  // lines to print after the message, each ending in a line feed; or none
};

// Opens the device for the UART at base (COM1_BASE or COM2_BASE); port_text is looked at only for
// what the base leaves open. line_name() is the device's name afterwards, opened or not.
line_open_result line_open(uint16_t base, const char* port_text);
bool line_is_open(void);
// The device's name, as messages show it.
const char* line_name(void);

// Applies settings; false with the reason (the system's text) when the device refused them or
// runs the line otherwise.
bool line_apply(const line_settings& settings, std::string* reason);
// Sets DTR and RTS where the device has them; a device without them is left alone. Called before
// line_open, it gives the lines to open with where the open itself sets them (Win32's settings);
// a device whose open does not is set only by the calls once it is open.
void line_set_modem_lines(bool dtr, bool rts);

// Takes up to length received bytes without waiting: 0 when none are there or the line is gone
// (then line_lost()).
size_t line_read_some(uint8_t* data, size_t length);
// Bytes taken: 0 when the device takes none now, or when this write found it gone. Once the line
// is lost, the whole length is given: the bytes have nowhere to go.
long line_write_some(const uint8_t* data, size_t length);

// What a wait found on the line.
enum class line_event {
    quiet,             // nothing: the time ran out, or a break came
    readable,          // bytes can be read
    ending_with_data,  // the line is hanging up or failing, and still holds bytes to read
    ending,            // the line is hanging up or failing, with nothing said to be left
};
// Waits up to timeout_ns (0: only looks) until the line is readable, when watch_line, or a break
// arrives.
line_event line_wait(int64_t timeout_ns, bool watch_line);
// Waits up to timeout_ms until the device can take bytes again or a break arrives.
void line_wait_writable(int timeout_ms);

bool line_lost(void);
// A hang-up that no read or write reported: the line is gone.
void line_mark_hung_up(void);
// Why the line was lost, as "Lost serial port %s: %s" shows it.
std::string line_lost_reason(void);

// Waits until the device has sent what it was given; gives up on a device that is gone.
void line_drain(void);
// Drops what the device was given and has not sent yet, so that none of it goes out later; a
// device that is gone is left alone.
void line_discard_output(void);
// Puts back the settings the device was found with and closes it; safe to call more than once.
void line_release(void);

// --- The clock ---

// Ticks since an arbitrary start, in full width.
uint64_t current_tick(void);
// Nanoseconds from now until the count next advances (at least 1).
int64_t nanoseconds_to_next_tick(void);

// --- The keyboard ---

// Looks at what standard input is; before the first key_present.
void start_keyboard(void);
// Nonzero when a key can be taken without waiting.
int key_present(void);
// Takes one key without echo; 0 when there is none to take.
uint8_t take_key(void);

// --- The break ---

// From now on a break is noted instead of ending the process.
void install_break_handler(void);
// Nonzero when a break has come: the system's number for it.
int pending_break(void);
// Ends the process as the break asks, after the port has been put back.
[[noreturn]] void end_by_break(int break_number);

// --- The console ---

// Takes standard output over; what it held is written first. Safe to call more than once.
void follow_console_output(void);
// Flushes standard output and, when the program's last character on it was not a line feed,
// ends that line there.
void end_open_console_line(void);
// Nonzero when standard output is a terminal.
int console_is_terminal(void);

// --- The files ---

// What the file system holds at path; a path that cannot be looked at is FILE_NONE.
void describe_file(const char* path, file_facts* facts);
// Moves the file at from onto to, replacing a file there; false with the system's text of why.
bool move_file_over(const char* from, const char* to, std::string* reason);
// The system's text for the last failed call of the C library's file functions.
const char* library_file_error(void);

#endif
