// The order of the download and its endings.
#include "driver/sequence.h"

#include <stdio.h>

#include "console/phase_lines.h"
#include "console/progress.h"
#include "driver/banner.h"
#include "driver/changed_download.h"
#include "driver/check.h"
#include "driver/identity_first.h"
#include "driver/option_words.h"
#include "driver/read_file.h"
#include "driver/settings.h"
#include "driver/strict.h"
#include "driver/unwritten_words.h"
#include "driver/verified_download.h"
#include "image/hex_reader.h"
#include "platform/machine.h"
#include "protocol/phases.h"
#include "protocol/silence_limit.h"
#include "serial/byte_io.h"
#include "serial/ending.h"
#include "serial/modem_lines.h"
#include "serial/port.h"
#include "serial/reset_line.h"

static int is_regular_file(const char* path) {
    file_facts facts;
    look_at_file(path, &facts);
    return facts.kind == FILE_REGULAR;
}

void run_download(char* const* words) {
    // --help and --version answer alone: no banner, no other word looked at, no port opened.
    switch (find_information_word(words + 1)) {
        case INFORMATION_HELP:
            show_help();
            end_program(0);
        case INFORMATION_VERSION:
            show_version();
            end_program(0);
        case INFORMATION_NONE:
            break;
    }
    // --strict and --check count from wherever they stand: --strict before any word is handled,
    // --check before the banner, which its report goes without.
    uint8_t strict = words_hold(words + 1, "--strict") || option_words_hold("--strict");
    uint8_t check = words_hold(words + 1, "--check") || option_words_hold("--check");
    if (!check)
        show_banner();
    set_default_settings();
    strict_wanted = strict;
    take_option_words();
    for (char* const* word = words + 1; *word != nullptr; word++)
        parse_argument(*word);
    if (strict_errors() != 0)
        end_program(1);
    if (check) {
        if (hex_file_name == nullptr) {
            fprintf(stderr, "No hex file specified\n");
            show_usage();
            end_program(1);
        }
        end_program(check_hex_file(hex_file_to_read()) ? 0 : 1);
    }

    show_port_line(port_name, speed_text);
    if (read_file_name != nullptr) {
        // A read sends nothing to the chip: a HEX file beside it would be a mistake.
        if (hex_file_name != nullptr) {
            fprintf(stderr, "--read takes no HEX file: \"%s\"\n", hex_file_name);
            end_program(1);
        }
        open_read_file(read_file_name);
    } else if (hex_file_name == nullptr) {
        fprintf(stderr, "No hex file specified\n");
        show_usage();
        end_program(1);
    }

    set_silence_limit(timeout_seconds);
    if (progress_wanted)
        set_progress_style(output_is_terminal() ? PROGRESS_REDRAWN : PROGRESS_LINES);

    // With --strict, a file that is there already is looked at now, quietly, for words that no
    // bootloader writes, so that their notice comes before the port is opened; a pipe is read
    // once only, at its turn. Without it the run's console stays as it has always been.
    const hex_records records = inhx32_wanted ? HEX_RECORDS_INHX32 : HEX_RECORDS_PLAIN;
    if (strict_wanted && read_file_name == nullptr && is_regular_file(hex_file_to_read()) &&
        read_hex_file(hex_file_to_read(), records, HEX_MESSAGES_QUIET))
        tell_unwritten_words(hex_file_to_read());

    uint16_t speed = speed_value(speed_text);
    // The break routine is in place before the line is attached, so that from then on a break
    // puts the port back too.
    set_break_routine(restore_port_for_ending);
    hold_modem_lines_off(lines_held_off);
    if (!port_open(port_name, speed))
        end_program(1);
    pulse_reset_line(reset_line_wanted);
    flush_receive();
    find_bootloader();
    if (read_file_name != nullptr) {
        // The identity, where the bootloader has it, says how far each memory goes.
        bootloader_identity identity;
        const bool known = learn_identity(&identity) == IDENTITY_TAKEN;
        save_chip_to_read_file(known ? &identity : nullptr);
        port_close();
        end_program(0);
    }
    // The file is read only now that the bootloader has answered.
    if (!read_hex_file(hex_file_to_read(), records))
        end_program(1);
    if (strict_wanted)
        tell_unwritten_words(hex_file_to_read());
    if (skip_unchanged_wanted)
        write_changed_runs();
    else if (verify_wanted)
        write_and_verify();
    else
        write_image();
    activate_program();
    port_close();
    end_program(0);
}
