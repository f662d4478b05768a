// Parsing hexpush-chip's command line; the help text documents every option, the log and the exit
// status.
#include "simulators/chip/runner/options.h"

#include <stdlib.h>

#include "simulators/common/long_options.h"
#include "simulators/common/parts.h"

namespace chip {

const char HELP_TEXT[] = R"(Usage: hexpush-chip [OPTION]...
A simulated PIC16F877, 16F876, 16F874 or 16F873, or one of their A parts, in gpsim, with the
bootloader firmware in its flash, on a serial line for hexpush. It opens a pseudo-terminal and
prints its path (e.g. /dev/pts/7) as the first line of standard output; the chip's USART is
then at the far end of that line, bit by bit at the speed and stop bits that the host sets on
it: a host at another speed than the chip's hears garbage.
SIGTERM, SIGINT and SIGHUP end it: the chip is halted, the dump and the log are written, status
0. SIGUSR1 resets the chip, as a pulse on MCLR does, and prints "reset N" once the Nth is done.

Chip:
  --chip=NAME        the chip: 16f877 (the default), 16f876, 16f874, 16f873, 16f877a, 16f876a,
                     16f874a or 16f873a; the 16f876, 16f877a and 16f876a run the 16f877's
                     firmware, the 16f873, 16f874a and 16f873a the 16f874's (same memory, one
                     file for both families). The A parts write program memory through a
                     buffer of four words: a word whose address does not end in binary 11
                     only goes into the buffer (program memory keeps its old word), the word
                     ending in 11 writes the aligned group of four from the buffer (3FFF in a
                     buffer word never loaded)
  --clock=HZ         the chip's clock (default 20000000)
  --baud=N           the line speed that the firmware is built for (default 9600); the
                     firmware is hexpush-boot-<chip>-<clock in MHz>mhz-<N>.hex
  --firmware=FILE    run this Intel HEX file instead of the bootloader firmware
  --load=FILE        a program already loaded by the bootloader when the chip starts, its
                     download marker complete: its words 0x0000-0x0003 in the bootloader's
                     reset slot, its EEPROM words (0x2100-0x21FD; 0x2100-0x217D on the
                     16f874/873 and their A parts) in the data EEPROM, the rest in flash; its
                     ID and configuration words are ignored. Words in the bootloader's own
                     region (0x1E00-0x1FFF; 0x0E00-0x0FFF on the 4K parts), in the marker's
                     two EEPROM bytes or outside the chip's memory are refused (status 2)
  --reset-on-attach  reset the chip whenever a host opens the line, as a board whose serial
                     adapter pulls MCLR does
  --write-time=WHEN  self-writes take the part's time, typical or max (by the datasheet: 4 or
                     8 ms): the CPU halts through a program-memory write (on the A parts
                     through each group's), a data EEPROM write runs on (WR set until it is
                     done); without it, every write takes gpsim's 20 cycles, the CPU running on
  --real-time        hold the simulation to real time (else it runs as fast as it can, but no
                     faster than real time while the host's line is idle within 4 s of a
                     byte from the host, so that a pause of the host's lasts as long for the
                     chip)
Line:
  --flip=N[:MASK]    flip the bits MASK (default 0x01) of the Nth byte, counted from 1, that
                     the host sends to the chip
  --framing-error=N  send the Nth byte that the host sends to the chip with low stop bits, a
                     framing error for the chip's USART
  --watch=PIN        count the edges of a port pin of the chip, e.g. rb0, in the log (ports
                     D and E only on the 40-pin 16f877 and 16f874)
Output:
  --dump=FILE        at the end, write what the chip holds as Intel HEX (byte address = word
                     address * 2, low byte first): program words other than 3FFF, the
                     configuration word at 2007, data EEPROM bytes other than FF as words
                     2100 + address
  --log=FILE         write one line per event: attach, detach (a host opened or closed the
                     line), reset, rx XX (a byte from the host), flip N XX->YY, framing-error N XX
                     (a byte sent with low stop bits), tx XX (a byte from the chip to the
                     host; "framing-error" after it when its stop bit was low), dropped N
                     (bytes of the chip's that no host took), write program AAAA VVVV and
                     write eeprom AAAA VV (a write the chip's program started; an
                     EEPROM byte's address as 2100 + address; on an A part the four words of a
                     group as it is written), load program AAAA VVVV (on an A part, a word put
                     into the write buffer only), edge PIN CYCLE, end
  -h, --help         show this text

Exit status: 0 after a signal ended it; 1 when gpsim could not be started or ended by itself;
2 when the command line or the --load file is wrong.
)";

namespace {

bool number(const std::string& text, unsigned long& into) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const unsigned long value = strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || text[0] == '-')
        return false;
    into = value;
    return true;
}

bool port_pin(const std::string& text) {
    return text.size() == 3 && text[0] == 'r' && text[1] >= 'a' && text[1] <= 'e' &&
           text[2] >= '0' && text[2] <= '7';
}

}  // namespace

parsed_options parse_options(const std::vector<std::string>& args) {
    parsed_options parsed;
    options& o = parsed.values;
    long_options::table table;
    table.with_value = {
        {"--chip", [&](const std::string& v) { return pic_part_named(o.chip = v) != nullptr; }},
        {"--clock", [&](const std::string& v) { return number(v, o.clock) && o.clock > 0; }},
        {"--baud", [&](const std::string& v) { return number(v, o.baud) && o.baud > 0; }},
        {"--firmware", [&](const std::string& v) { return !(o.firmware = v).empty(); }},
        {"--dump", [&](const std::string& v) { return !(o.dump = v).empty(); }},
        {"--log", [&](const std::string& v) { return !(o.log = v).empty(); }},
        {"--load", [&](const std::string& v) { return !(o.load = v).empty(); }},
        {"--watch", [&](const std::string& v) { return port_pin(o.watch = v); }},
        {"--write-time",
         [&](const std::string& v) {
             if (v == "typical")
                 o.write_time = write_time_mode::typical;
             else if (v == "max")
                 o.write_time = write_time_mode::max;
             else
                 return false;
             return true;
         }},
        {"--framing-error",
         [&](const std::string& v) { return number(v, o.framing_error) && o.framing_error != 0; }},
        {"--flip",
         [&](const std::string& v) {
             const size_t colon = v.find(':');
             unsigned long mask = 0x01;
             if (!number(v.substr(0, colon), o.flip_byte) || o.flip_byte == 0)
                 return false;
             if (colon != std::string::npos &&
                 (!number(v.substr(colon + 1), mask) || mask == 0 || mask > 0xFF))
                 return false;
             o.flip_mask = static_cast<uint8_t>(mask);
             return true;
         }},
    };
    table.flags = {
        {"--reset-on-attach", &o.reset_on_attach},
        {"--real-time", &o.real_time},
        {"--help", &parsed.help},
        {"-h", &parsed.help},
    };
    parsed.error = long_options::parse(args, table);
    return parsed;
}

}  // namespace chip
