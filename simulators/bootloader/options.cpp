// Parsing the command line, and the help text: a summary that lists every option and points to
// the manual page, hexpush-target(1), which documents them, the log and the exit status.
#include "simulators/bootloader/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "simulators/bootloader/text.h"
#include "simulators/common/long_options.h"

namespace target {

namespace {

const char HELP_OPTIONS[] = R"(Usage: hexpush-target [OPTION]...
A simulated PIC16F877 serial bootloader for hexpush, on a pseudo-terminal whose
path it prints (with --listen: on TCP). The whole of it: man hexpush-target.

Line:
  --device PATH           a serial device, set raw 8N2, not a pseudo-terminal
  --link PATH             also make PATH a symbolic link to the line
  --listen HOST:PORT      listen on TCP instead (PORT 0: a free one)
  --baud N                the speed the host must use (default 9600)
  --pace                  carry bytes at the line rate both ways
  --keep-going            serve sessions one after another
Output:
  --dump FILE             write what the chip holds as Intel HEX
  --log FILE              write one line per event
Chip:
  --firmware-map[=PART]   take frames as the firmware on PART (default 16f877)
  --idle-ms MS            with it: close a session MS ms quiet (default 3000)
Faults (block K: a session's K-th frame; read reply K: its K-th; BYTE in hex):
  --ignore-syncs N        stay silent to the first N syncs
  --sync-delay MS         answer a sync MS milliseconds late
  --answer-every-sync     answer every sync, not only the first
  --first-reply K:BYTE    answer block K with BYTE instead of E7; write nothing
  --second-reply K:BYTE   answer block K with E7, then BYTE instead of E4
  --run-reply BYTE        answer the run command with BYTE instead of E4
  --silent-from K         from block K on, answer nothing and write nothing
  --noise N               send N noise bytes (55) before each sync answer
  --reply-delay MS        hold every reply back MS milliseconds
  --duplicate-reply K     send block K's E7 twice
  --corrupt K             flip bit 0 of block K's first data byte
  --drop K                lose the last byte of block K's frame
  --hangup WHEN           close the line and exit at search, block:K or run
  --write-time US         take US microseconds per word to write a block
  --no-read-command       play a bootloader without the read command (E9)
  --corrupt-read K        flip bit 0 of read reply K's first data byte
  --corrupt-reads-from K  the same to every read reply from the K-th on
  --cut-read K            stop read reply K halfway
  --echo                  play no bootloader: send every byte back
  --garble                play no bootloader: answer as at another speed
  -h, --help              show this text

A frame is refused with F1 when its byte count is not even and 2 to 32 and with
F2 when its checksum is wrong; with --firmware-map also with F3 when a word lies
where the firmware refuses it. With --firmware-map a frame whose next byte is
40 ms late is dropped, and the next byte that is no command is refused with F5;
ED in a session that was not clean is refused with F6; after the refusal of a
frame or of ED, bytes are dropped until the line has been quiet for 40 ms; after
the idle time with no byte the session closes and a complete program starts. It
also answers the identity (E1) and checksum (E5) commands, which a plain target
ignores like any byte that means nothing.
)";

std::string hex_range(std::uint32_t first, std::uint32_t last) {
    return "0x" + hex(first, 4) + "-0x" + hex(last, 4);
}

}  // namespace

// The figures of the map come from the firmware's own definitions, and the text reflows them
// into lines of at most 80 characters as the summary above is.
std::string help_text() {
    const memory_map map{&DEFAULT_PART};
    return std::string(HELP_OPTIONS) + "On an 8K part the map has the region " +
           hex_range(BOOT_REGION_START, PROGRAM_END - 1) + ", the reset slot\n" +
           hex_range(RESET_SLOT_START, RESET_SLOT_START + RESET_WORDS - 1) +
           " and the download marker in EEPROM: S at 0x" + hex(map.marker_s(), 4) + " and D at 0x" +
           hex(map.marker_d(), 4) + ",\ncomplete when D is S ^ " + hex(MARKER_KEY, 2) + ".\n";
}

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
        {"--idle-ms", duration(o.idle)},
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
