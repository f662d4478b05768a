// The machine interface on a PC under MS-DOS: the hardware itself.
//
// I/O ports by in and out, the interrupt flag by cli and sti, the vector table in segment 0
// swapped by one xchg, the BIOS tick word at 0040:006C, the keyboard through DOS. The receive
// interrupt enters through serial_interrupt_entry (interrupt_entries.S), which runs the handler
// on a stack of its own; a Ctrl-C or Ctrl-Break that DOS notices enters through break_entry,
// which runs the break routine and ends the process with status 1, as every run that did not
// complete ends. DOS puts its own INT 23h back when the process ends.
#include <stdlib.h>

#include "platform/machine.h"
#include "platform/pc_hardware.h"
#include "runtime/dos_calls.h"

extern "C" {
// Read by serial_interrupt_entry.
interrupt_handler interrupt_target;
void serial_interrupt_entry(void);
void break_entry(void);
[[noreturn]] void take_break(void);
}

namespace {

enum : uint8_t { BREAK_VECTOR = 0x23 };
constexpr int BREAK_STATUS = 1;

break_routine on_break;
const char* attached_port_text = "";

far_address code_address(void (*code)(void)) {
    return (far_address{code_segment()} << 16) |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(code));
}

}  // namespace

void take_break(void) {
    if (on_break != nullptr)
        on_break();
    exit(BREAK_STATUS);
}

void io_write(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

uint8_t io_read(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

// There is one entry stub: the first handler asked for gets it, any other gets 0.
far_address handler_address(interrupt_handler handler) {
    if (interrupt_target != nullptr && interrupt_target != handler)
        return 0;
    interrupt_target = handler;
    return code_address(serial_interrupt_entry);
}

far_address exchange_vector(uint8_t vector, far_address entry) {
    // The entry is offset word then segment word, which is far_address stored little-endian;
    // xchg with memory is one indivisible step.
    far_address previous = entry;
    asm volatile("movw %w2, %%fs\n\txchgl %0, %%fs:(%1)"
                 : "+r"(previous)
                 : "r"(uint32_t{vector} * 4u), "r"(uint16_t{0})
                 : "memory");
    return previous;
}

void disable_interrupts(void) {
    asm volatile("cli" : : : "memory");
}

void enable_interrupts(void) {
    asm volatile("sti" : : : "memory");
}

uint16_t read_tick_count(void) {
    return far_read_word(BIOS_DATA_SEGMENT, BIOS_TICK_COUNT_OFFSET);
}

int key_waiting(void) {
    return dos_input_waiting();
}

uint8_t read_key(void) {
    return dos_read_char_without_echo();
}

// The wait is a busy poll on the PC.
void wait_for_interrupt(void) {}

int output_is_terminal(void) {
    return dos_handle_is_console_output(STDOUT_HANDLE);
}

int attach_port(uint16_t, const char* port_text) {
    attached_port_text = port_text;
    return 1;
}

const char* port_device_name(void) {
    return attached_port_text;
}

void set_break_routine(break_routine routine) {
    on_break = routine;
    dos_set_vector(BREAK_VECTOR, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(break_entry)));
}

void machine_exit(int status) {
    exit(status);
}
