// Parsing the command line, and the help text that documents every option, the log and the
// exit status.
#include "simulators/bootloader/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "simulators/common/long_options.h"

namespace target {

const char HELP_TEXT[] = R"(Usage: hexpush-target [OPTION]...
A simulated PIC16F877 serial bootloader for hexpush. It opens a pseudo-terminal and prints the
path that hexpush opens (e.g. /dev/pts/7) as the first line of standard output once the line
can be opened; then it answers the sync, takes block frames, writes their words, answers read
requests and answers the run command. It serves one session: it ends when the host closes the
line after sending at least one byte. SIGTERM and SIGINT end it cleanly: dump, report, link
removed, status 0.
With --listen it listens on a TCP port instead and prints the address it listens on.

Line:
  --device PATH      use the serial device PATH (set raw 8N2 at --baud) instead of a
                     pseudo-terminal; its path is printed all the same. A device shows no close
                     of the far end, so the target then runs until a signal or a hang-up
  --link PATH        also make PATH a symbolic link to the line; removed at exit
  --listen HOST:PORT  listen on TCP instead, for a PC emulator's serial port (DOSBox's
                     nullmodem): HOST is a loopback address (127.0.0.1, [::1], localhost) or
                     another of this machine's, PORT 0 picks a free port. The address bound
                     is printed (e.g. 127.0.0.1:40123). A connection is a session, its bytes
                     raw both ways; it ends when the host closes it, and with --keep-going
                     the next is taken. A connection from anywhere but a loopback address or
                     HOST is closed at once. A socket has no settings: --baud only paces
  --baud N           the speed the host must use (default 9600): one of the speeds that
                     hexpush sets, 115200, 57600, 38400, 28800, 19200, 14400, 9600, 7200, 4800,
                     3600, 2400, 1800 and 1200. Bytes that arrive while the line is not N baud,
                     8 data bits, no parity, 2 stop bits and raw are not acted on, as a chip at
                     another setting would hear garbage. On a pseudo-terminal the kernel forces
                     8 data bits and no parity, so there only the speed, the stop bits and raw
                     mode can be seen wrong
  --pace             carry bytes at the line rate both ways: a byte per 11 bit times, on
                     absolute deadlines; the report then gives the rate the frames came at
  --keep-going       serve sessions one after another until SIGTERM or SIGINT. The path is
                     printed again each time the target is ready for the next session: open
                     the line only after that line. Memory is kept, as a chip's flash is
Output:
  --dump FILE        write what the chip holds as an Intel HEX file (8-bit merged, byte
                     address = word address * 2, low byte first) at the end of each session
                     and at exit; only written words, records cut at gaps and 16-byte bounds.
                     Checked at start-up, leaving an existing FILE as it is and no new one: a
                     FILE that can't be written ends the target before the line is opened
  --log FILE         write one line per event (see below)
Chip:
  --firmware-map[=PART]  take frames as the bootloader firmware does on PART (see
                     docs/firmware.md): 16f877 (the default), 16f876, 16f874, 16f873, 16f877a,
                     16f876a, 16f874a or 16f873a, as hexpush-chip's --chip names them. On the
                     8K parts (16f877, 16f876 and their A parts) a frame with a word in the
                     bootloader's region 0x1D00-0x1FFF or where the chip has no memory
                     (0x2004-0x2006, 0x2008-0x20FF, 0x2200 and up) is refused with F3 and
                     nothing of it is written; words 0x0000-0x0003 are written to the reset
                     slot 0x1D04-0x1D07, and dumped and reported there; ID locations and the
                     configuration word are accepted and not written. The 4K parts (16f874,
                     16f873 and their A parts) have the region at 0x0D00-0x0FFF, the reset slot
                     at 0x0D04-0x0D07, no program memory at 0x1000-0x1FFF and 128 EEPROM bytes,
                     0x2100-0x217F. Only words that change are written; an A part writes
                     program words per aligned group of four, the words the frame does not
                     carry read from its flash, and leaves a group that holds its values as
                     it is. The download marker, the region's last four words (0x1FFC-0x1FFF
                     or 0x0FFC-0x0FFF), is cleared (0000) before the first word that a session
                     changes and done (25A5) at the run command; the dump shows it. A frame
                     whose next byte does not come within 40 ms is dropped and refused with F5.
                     A read request sees what the firmware reads: 0x0000-0x0003 from the reset
                     slot, the rest of program memory below the region, the part's EEPROM; a
                     request into the region or where the part has no memory gets F3, and one
                     whose next byte is 40 ms late gets F5 alone, as a frame does.
Faults (a block K is the K-th frame of a session, a read reply K the K-th reply to a read
request in a session, whatever its first byte, each counted from 1; BYTE is hex, e.g. E4):
  --ignore-syncs N   stay silent to the first N syncs
  --sync-delay MS    answer a sync MS milliseconds late
  --answer-every-sync  answer every sync, not only the first
  --first-reply K:BYTE   answer block K with BYTE instead of E7 and write nothing
  --second-reply K:BYTE  answer block K with E7 and then BYTE instead of E4; write nothing
  --run-reply BYTE   answer the run command with BYTE instead of E4; the program does not start
  --silent-from K    from block K on take frames but answer nothing and write nothing, the run
                     command included
  --noise N          send N noise bytes (55) before each sync answer
  --reply-delay MS   hold every reply back MS milliseconds, as a USB adapter's latency does
  --duplicate-reply K    send block K's E7 twice
  --corrupt K        flip bit 0 of block K's first data byte as it arrives (its checksum fails)
  --drop K           lose the last byte of block K's frame as it arrives; the frame then waits
                     for the host's retransmission of that byte
  --hangup WHEN      close the line and exit: WHEN is search (at the first sync), block:K
                     (when block K's frame is complete, before replying) or run (at the run
                     command, before replying)
  --write-time US    take US microseconds per word to write a block, delaying its E4
  --no-read-command  play a bootloader without the read command: E9 and the bytes after it are
                     taken as any bytes between frames (an address low byte ED starts the
                     program), and nothing answers the request
  --corrupt-read K   flip bit 0 of the first data byte of the K-th read reply of a session (its
                     check then fails); a reply without words goes as it is
  --corrupt-reads-from K  the same to every read reply from the K-th on
  --cut-read K       stop the K-th read reply of a session halfway: its first byte and half of
                     its words' bytes, no check bytes
  --echo             play no bootloader: send every byte back as it comes, as a board that runs
                     its program does on a line that loops the host's bytes back
  --garble           play no bootloader: answer every byte with the next of a fixed run of 16
                     bytes, 9C 1F C6 03 7A F8 31 8E 60 BD 0F D4 47 A9 12 FE, from its start in
                     each session, as a host hears a bootloader at another speed; none of them
                     is a byte of the protocol. Not with --echo
  -h, --help         show this text

Behaviour of our own: a frame is refused, and nothing of it is written, with F1 when its byte
count is not even and 2 to 32 (at once after the count byte: the bytes that follow are taken as
between frames), with F2 when its checksum is wrong, and with --firmware-map with F3 when a
word's address is one the firmware refuses and with F5 when the frame's next byte is 40 ms late
(the frame's bytes so far are dropped, and the bytes after them are taken as between frames):
the refusal bytes of the bootloader firmware. Other bytes outside a frame are ignored. Without
--firmware-map words go to program memory 0x0000-0x1FFF, the ID locations 0x2000-0x2003, the
configuration word 0x2007 or EEPROM 0x2100-0x21FF (the word's low byte), each as it comes; all
of them are reported and dumped. A real chip's bootloader cannot write the ID locations or the
configuration word; this one keeps what it is sent there, so that it can be seen. Words at
other addresses are kept aside as sent, reported and dumped.

A read request, E9 AH AL N, is answered with E8, the N words (high byte first; an EEPROM byte
as 00 and the byte) and two check bytes; with E6 and the check when the words lie wholly in
0x2000-0x2007; with F1 and the check when N is 0 or above 32; with F3 and the check when its
first or last word is not readable. The check is S1 S2 over AH AL N, the reply's first byte and
its words: each from 0, S1 += byte, then S2 += S1, modulo 256. Without --firmware-map program
memory 0x0000-0x1FFF and EEPROM 0x2100-0x21FF are readable; a word never written reads 3FFF
(EEPROM 00 FF). Reading changes nothing, and may come before, between or after frames.

Log lines (bytes and addresses in upper-case hex):
  line PATH          the line is open at PATH (with --listen: the address); written before
                     PATH is printed
  connect ADDRESS    with --listen: a host connected from ADDRESS (e.g. 127.0.0.1:51234)
  reject ADDRESS     with --listen: a connection from ADDRESS was closed, as it came from
                     neither a loopback address nor HOST
  session N          the N-th session began: its first byte arrived
  settings BAUD FRAME MODE   the line's settings, when first seen in a session and when they
                     change: e.g. "settings 9600 8N2 raw" or "settings 9600 8N1 ICANON,ECHO";
                     never with --listen
  rx XX              byte XX was taken off the line
  garbled XX         byte XX arrived while the settings were wrong and was not acted on
  tx XX              byte XX was sent
  ignore XX          byte XX meant nothing in the bootloader's state
  sync               a sync is answered
  frame AAAA NN CC WWWW...   a complete frame: word address, byte count, checksum, then the
                     data two bytes (one word, high byte first) to a field; only AAAA NN when
                     the count is refused
  write AAAA BBBB    words of the frame are written at AAAA to BBBB (with --firmware-map only
                     words that change, a line for each run of them, the reset words at their
                     slot; on an A part a line for each group of four written, AAAA its first)
  skip AAAA BBBB     with --firmware-map: the words AAAA to BBBB are accepted and not written
  read AAAA NN       a complete read request: word address and count of words; its answer
                     follows on the tx lines
  unreadable         the read request lies in the ID locations or the configuration word (E6)
  marker cleared | marker done   with --firmware-map: the download marker was written 0000,
                     before the session's first change, or 25A5, at the run command
  refuse count | refuse checksum SS | refuse address AAAA | refuse incomplete N   the frame or
                     read request is refused (SS: the sum of a frame's data; AAAA: a frame's
                     first word that the firmware refuses, or a request's first or last word
                     that cannot be read; N: the bytes of it after E3 or E9 that came before
                     the gap)
  run                the run command arrived
  start              the program is started
  fault NAME [...]   a fault option acted: ignore-sync, silent, first-reply, second-reply,
                     duplicate-reply, run-reply, hangup, corrupt XX YY, drop XX, corrupt-read XX
                     YY, cut-read, and echo or garble for each byte (counted as ignored in the
                     report)
  hangup host | hangup target   the host closed the line, or the target hung it up
  stop               a signal ended the target
  exit STATUS        the last line
The report goes to standard error at exit, each line starting "hexpush-target: ".

Exit status: 0 done; 1 the line, the dump or the log failed (at start-up or later); 2 wrong
command line;
3 bytes arrived while the line settings were wrong.
)";

namespace {

// The speeds that hexpush can set, the rows of its speed table. Written here again on purpose,
// not taken from hexpush's sources: the target is an independent reading of what the program
// does, so a speed missing from the program's table is caught instead of copied.
constexpr unsigned long HOST_SPEEDS[] = {115200, 57600, 38400, 28800, 19200, 14400, 9600,
                                         7200,   4800,  3600,  2400,  1800,  1200};

bool is_host_speed(unsigned long baud) {
    for (unsigned long speed : HOST_SPEEDS) {
        if (speed == baud)
            return true;
    }
    return false;
}

// "115200, 57600, ... or 1200", for the message that refuses another speed.
std::string host_speeds() {
    std::string text;
    for (std::size_t i = 0; i < std::size(HOST_SPEEDS); ++i) {
        if (i > 0)
            text += i + 1 == std::size(HOST_SPEEDS) ? " or " : ", ";
        text += std::to_string(HOST_SPEEDS[i]);
    }
    return text;
}

using long_options::setter;

bool parse_unsigned(const std::string& text, unsigned long& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool parse_number(const std::string& text, unsigned long least, unsigned& value) {
    unsigned long v;
    if (!parse_unsigned(text, v) || v < least || v > 0xFFFFFFFFul)
        return false;
    value = static_cast<unsigned>(v);
    return true;
}

bool parse_byte(std::string text, std::uint8_t& byte) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.substr(2);
    if (text.empty() || text.size() > 2)
        return false;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            return false;
    }
    byte = static_cast<std::uint8_t>(std::stoul(text, nullptr, 16));
    return true;
}

setter text(std::string& field) {
    return [&field](const std::string& v) {
        field = v;
        return !v.empty();
    };
}

setter number(unsigned& field) {
    return [&field](const std::string& v) { return parse_number(v, 0, field); };
}

setter block(unsigned& field) {
    return [&field](const std::string& v) { return parse_number(v, 1, field); };
}

template <typename Duration>
setter duration(Duration& field) {
    return [&field](const std::string& v) {
        unsigned long n;
        if (!parse_unsigned(v, n))
            return false;
        field = Duration(n);
        return true;
    };
}

setter byte(std::optional<std::uint8_t>& field) {
    return [&field](const std::string& v) {
        std::uint8_t b;
        if (!parse_byte(v, b))
            return false;
        field = b;
        return true;
    };
}

// BLOCK:BYTE
setter block_and_byte(block_reply& field) {
    return [&field](const std::string& v) {
        const std::size_t colon = v.find(':');
        return colon != std::string::npos && parse_number(v.substr(0, colon), 1, field.block) &&
               parse_byte(v.substr(colon + 1), field.byte);
    };
}

// HOST:PORT, an IPv6 HOST in brackets: [::1]:5000.
setter host_and_port(std::optional<listen_address>& field) {
    return [&field](const std::string& v) {
        const std::size_t colon = v.rfind(':');
        if (colon == std::string::npos)
            return false;
        std::string host = v.substr(0, colon);
        if (host.size() > 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        else if (host.find_first_of("[]:") != std::string::npos)
            return false;
        unsigned long port;
        if (host.empty() || !parse_unsigned(v.substr(colon + 1), port) || port > 0xFFFF)
            return false;
        field = listen_address{host, static_cast<std::uint16_t>(port)};
        return true;
    };
}

// Alone, the default part.
long_options::optional_setter firmware_part_of(const pic_part*& field) {
    return [&field](const std::optional<std::string>& v) {
        field = v ? pic_part_named(*v) : &DEFAULT_PART;
        return field != nullptr;
    };
}

// "16f877, 16f876, ... or 16f873a", for the message that refuses another part.
std::string part_names() {
    std::string text;
    for (std::size_t i = 0; i < std::size(PIC_PARTS); ++i) {
        if (i > 0)
            text += i + 1 == std::size(PIC_PARTS) ? " or " : ", ";
        text += PIC_PARTS[i].name;
    }
    return text;
}

setter hangup(fault_settings& faults) {
    return [&faults](const std::string& v) {
        const std::string prefix = "block:";
        if (v.compare(0, prefix.size(), prefix) == 0) {
            faults.hangup = hangup_point::block;
            return parse_number(v.substr(prefix.size()), 1, faults.hangup_block);
        }
        faults.hangup = v == "search" ? hangup_point::search : hangup_point::run;
        return v == "search" || v == "run";
    };
}

}  // namespace

parsed_options parse_options(const std::vector<std::string>& args) {
    parsed_options parsed;
    target_options& o = parsed.values;
    fault_settings& f = o.faults;
    long_options::table table;
    table.with_value = {
        {"--device", text(o.device)},
        {"--link", text(o.link)},
        {"--listen", host_and_port(o.listen)},
        {"--baud",
         [&o](const std::string& v) { return parse_unsigned(v, o.baud) && is_host_speed(o.baud); }},
        {"--dump", text(o.dump)},
        {"--log", text(o.log)},
        {"--ignore-syncs", number(f.ignore_syncs)},
        {"--sync-delay", duration(f.sync_delay)},
        {"--first-reply", block_and_byte(f.first_reply)},
        {"--second-reply", block_and_byte(f.second_reply)},
        {"--run-reply", byte(f.run_reply)},
        {"--silent-from", block(f.silent_from)},
        {"--noise", number(f.noise)},
        {"--reply-delay", duration(f.reply_delay)},
        {"--duplicate-reply", block(f.duplicate_reply)},
        {"--corrupt", block(f.corrupt)},
        {"--drop", block(f.drop)},
        {"--hangup", hangup(f)},
        {"--write-time", duration(f.write_time)},
        {"--corrupt-read", block(f.corrupt_read)},
        {"--corrupt-reads-from", block(f.corrupt_reads_from)},
        {"--cut-read", block(f.cut_read)},
    };
    table.flags = {
        {"--pace", &o.pace},
        {"--keep-going", &o.keep_going},
        {"--answer-every-sync", &f.answer_every_sync},
        {"--echo", &f.echo},
        {"--garble", &f.garble},
        {"--no-read-command", &f.no_read_command},
        {"--help", &parsed.help},
        {"-h", &parsed.help},
    };
    table.optional_value = {
        {"--firmware-map", firmware_part_of(o.firmware_map)},
    };
    table.takes = {
        {"--baud", "hexpush sets only " + host_speeds()},
        {"--firmware-map", "the firmware serves " + part_names()},
    };

    parsed.error = long_options::parse(args, table);
    if (!parsed.error.empty())
        return parsed;
    if (o.listen && (!o.device.empty() || !o.link.empty()))
        parsed.error = "--listen goes with neither --device nor --link";
    else if (f.echo && f.garble)
        parsed.error = "--echo and --garble cannot go together";
    return parsed;
}

}  // namespace target
