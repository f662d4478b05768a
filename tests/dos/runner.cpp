// RUNNER.COM: runs a DOS program for the tests with its standard error in a file, and can play
// the break key for it.
//
//   RUNNER [-BREAK] ERRFILE PROGRAM [WORD...]
//
// PROGRAM runs with the rest of RUNNER's command tail, exactly as typed, as its own, standard
// output inherited and standard error (handle 2) going to ERRFILE. With -BREAK, the program's first
// call of INT 21h function 0Bh issues INT 23h, as DOS does when it finds a Ctrl-C typed (DOSBox
// never does for a key), and afterwards RUNNER prints the port's state before the run, at the break
// (with the modem lines that the program had set) and after the run:
//
//   before 0C=SSSS:OOOO mask=MM
//   break 0C=SSSS:OOOO mask=MM MCR=CC
//   after 0C=SSSS:OOOO mask=MM IER=II MCR=CC
//
// RUNNER ends with the program's return code, or 255 when it could not be run.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "runtime/dos_calls.h"

extern "C" {
extern char command_tail[128];
int exec_program(const char* path, void* parameter_block);
void dos_call_hook(void);
extern const uint8_t break_record[];
}

namespace {

enum : uint16_t { COM1_IER = 0x3F9, COM1_MCR = 0x3FC, PIC_MASK = 0x21 };
enum : uint8_t { COM1_VECTOR = 0x0C, DOS_VECTOR = 0x21 };

struct [[gnu::packed]] exec_parameters {
    uint16_t environment;  // 0: a copy of ours
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

bool is_blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

uint16_t data_segment() {
    uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

uint8_t port_in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

uint16_t offset_of(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// INT 21h with AX and BX, CX, DX given; returns AX, or -1 when DOS sets the carry flag.
int dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "memory");
    return failed ? -1 : ax;
}

void hook_dos_calls(bool on) {
    static uint32_t previous;
    if (on) {
        uint32_t hook = (uint32_t{code_segment()} << 16) |
                        static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dos_call_hook));
        asm volatile(
            "cli\n\t"
            "movw %w1, %%fs\n\t"
            "xchgl %0, %%fs:0x84\n\t"
            "movl %0, %%cs:previous_dos_call\n\t"
            "sti"
            : "+r"(hook)
            : "r"(uint16_t{0})
            : "memory");
        previous = hook;
    } else {
        asm volatile("movw %w1, %%fs\n\tmovl %0, %%fs:0x84"
                     :
                     : "r"(previous), "r"(uint16_t{0})
                     : "memory");
    }
}

void print_vector(const char* label, uint16_t segment, uint16_t offset) {
    printf("%s 0C=%4.4X:%4.4X", label, segment, offset);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool play_break = argc > 1 && strcmp(argv[1], "-BREAK") == 0;
    if (play_break)
        first++;
    if (argc < first + 2) {
        fprintf(stderr, "Usage: RUNNER [-BREAK] ERRFILE PROGRAM [WORD...]\n");
        return 255;
    }

    // The program's tail is the rest of ours, blanks and all, after the words RUNNER reads.
    static char tail[sizeof command_tail];
    unsigned length = static_cast<uint8_t>(command_tail[0]);
    unsigned at = 1;
    for (int word = 1; word < first + 2; word++) {
        while (at <= length && is_blank(command_tail[at]))
            at++;
        while (at <= length && !is_blank(command_tail[at]))
            at++;
    }
    unsigned n = at <= length ? length + 1 - at : 0;
    memcpy(tail + 1, command_tail + at, n);
    tail[0] = static_cast<char>(n);
    tail[1 + n] = '\r';
    static char blank_fcb[37];
    uint16_t ds = data_segment();
    exec_parameters parameters = {0,  offset_of(tail),      ds, offset_of(blank_fcb),
                                  ds, offset_of(blank_fcb), ds};

    int error_file = dos(0x3C00, 0, 0, offset_of(argv[first]));
    int saved_error = dos(0x4500, STDERR_HANDLE, 0, 0);
    if (error_file < 0 || saved_error < 0) {
        fprintf(stderr, "RUNNER: can't create %s\n", argv[first]);
        return 255;
    }
    dos(0x4600, static_cast<uint16_t>(error_file), STDERR_HANDLE, 0);
    dos_close(static_cast<uint16_t>(error_file));

    uint16_t before_offset = far_read_word(0, 4 * COM1_VECTOR);
    uint16_t before_segment = far_read_word(0, 4 * COM1_VECTOR + 2);
    uint8_t before_mask = port_in(PIC_MASK);
    if (play_break)
        hook_dos_calls(true);
    int error = exec_program(argv[first + 1], &parameters);
    if (play_break)
        hook_dos_calls(false);
    dos(0x4600, static_cast<uint16_t>(saved_error), STDERR_HANDLE, 0);
    dos_close(static_cast<uint16_t>(saved_error));
    if (error != 0) {
        fprintf(stderr, "RUNNER: can't run %s: DOS error %d\n", argv[first + 1], error);
        return 255;
    }
    int code = dos(0x4D00, 0, 0, 0) & 0xFF;

    if (play_break) {
        uint16_t code_seg = code_segment();
        uint16_t record = offset_of(break_record);
        print_vector("before", before_segment, before_offset);
        printf(" mask=%2.2X\n", before_mask);
        if (far_read_byte(code_seg, static_cast<uint16_t>(record + 5)) != 0) {
            print_vector("break", far_read_word(code_seg, static_cast<uint16_t>(record + 2)),
                         far_read_word(code_seg, record));
            printf(" mask=%2.2X MCR=%2.2X\n",
                   far_read_byte(code_seg, static_cast<uint16_t>(record + 4)),
                   far_read_byte(code_seg, static_cast<uint16_t>(record + 6)));
        }
        print_vector("after", far_read_word(0, 4 * COM1_VECTOR + 2),
                     far_read_word(0, 4 * COM1_VECTOR));
        printf(" mask=%2.2X IER=%2.2X MCR=%2.2X\n", port_in(PIC_MASK), port_in(COM1_IER),
               port_in(COM1_MCR));
    }
    return code;
}
