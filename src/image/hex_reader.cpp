// Reading an Intel HEX file into the word image.
#include "image/hex_reader.h"

#include <stdarg.h>
#include <stdio.h>

#include "image/hex_digits.h"
#include "image/line_input.h"
#include "platform/machine.h"

namespace {

enum {
    COUNT_POSITION = 1,
    ADDRESS_POSITION = 3,
    TYPE_POSITION = 7,
    FIRST_DATA_POSITION = 9,
    TYPE_END = 9,
    CHECKSUM_DIGITS = 2
};

// Whether this reading prints its messages (HEX_MESSAGES_SHOWN) or keeps them to itself.
hex_messages messages_of_this_reading = HEX_MESSAGES_SHOWN;

// The address records of 32-bit HEX files that the last reading took.
unsigned address_records_taken;

// A message of the reader on standard error, unless this reading keeps them to itself.
__attribute__((format(printf, 1, 2))) void complain(const char* format, ...) {
    if (messages_of_this_reading == HEX_MESSAGES_QUIET)
        return;
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
}

int fail_closed(FILE* file) {
    fclose(file);
    return 0;
}

void say_format() {
    // Standard output, unlike the reader's other messages: that is where the program has always
    // printed this one, as its manual page says, and where users' scripts look for it.
    if (messages_of_this_reading == HEX_MESSAGES_SHOWN)
        printf("Bad HEX file format.\n\n");
}

int refuse_format(FILE* file) {
    say_format();
    return fail_closed(file);
}

// 1 when every character of line from position from up to (not including) to is a hex digit;
// otherwise 0, after the message that names the line, the field and the first such column.
int all_hex_digits(const char* line, unsigned from, unsigned to, unsigned line_number,
                   const char* field) {
    for (unsigned position = from; position < to; position++) {
        if (!is_hex_digit(static_cast<uint8_t>(line[position]))) {
            complain("Bad HEX file: line %u: not a hex digit in the %s, column %u\n", line_number,
                     field, position + 1);
            return 0;
        }
    }
    return 1;
}

enum : uint16_t {
    DATA_RECORD = 0,
    END_RECORD = 1,
    EXTENDED_SEGMENT_ADDRESS = 2,
    START_SEGMENT_ADDRESS = 3,
    EXTENDED_LINEAR_ADDRESS = 4,
    START_LINEAR_ADDRESS = 5
};

// 1 when the record of type on line, whose record text ends at text_end, can be used exactly:
// hex digits in its count, address, data and checksum, and a checksum that matches; a data
// record also has an even byte count (a program word is two bytes) and an even load address (its
// pairs start on a word), an extended address record two bytes of data. Otherwise 0, after its
// message: on standard error with the line number, except for data that runs past the end of the
// line, which is refused like any record whose words cannot be read.
int sound_record(const char* line, unsigned text_end, unsigned line_number, uint16_t type) {
    if (!all_hex_digits(line, COUNT_POSITION, ADDRESS_POSITION, line_number, "byte count") ||
        !all_hex_digits(line, ADDRESS_POSITION, TYPE_POSITION, line_number, "load address"))
        return 0;
    unsigned count = hex_byte_at(line + COUNT_POSITION);
    unsigned address = hex_word_at(line + ADDRESS_POSITION);
    if (type == DATA_RECORD && count % 2 != 0) {
        complain("Bad HEX file: line %u: byte count %2.2X is odd\n", line_number, count);
        return 0;
    }
    if (type == DATA_RECORD && address % 2 != 0) {
        complain("Bad HEX file: line %u: load address %4.4X is odd\n", line_number, address);
        return 0;
    }
    if ((type == EXTENDED_SEGMENT_ADDRESS || type == EXTENDED_LINEAR_ADDRESS) && count != 2) {
        complain("Bad HEX file: line %u: extended address record with byte count %2.2X, not 02\n",
                 line_number, count);
        return 0;
    }
    unsigned data_end = FIRST_DATA_POSITION + 2 * count;
    if (data_end > text_end) {
        say_format();
        return 0;
    }
    if (!all_hex_digits(line, FIRST_DATA_POSITION, data_end, line_number, "data"))
        return 0;
    // A record cut right after its data, or one digit later, has no checksum to compare.
    if (data_end + CHECKSUM_DIGITS > text_end) {
        complain("Bad HEX file: line %u: checksum missing\n", line_number);
        return 0;
    }
    if (!all_hex_digits(line, data_end, data_end + CHECKSUM_DIGITS, line_number, "checksum"))
        return 0;

    // The checksum is the two's complement of the sum of the count, address, type and data
    // bytes.
    unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
    for (unsigned position = FIRST_DATA_POSITION; position < data_end; position += 2)
        sum += hex_byte_at(line + position);
    unsigned wanted = (0x100 - (sum & 0xFF)) & 0xFF;
    unsigned given = hex_byte_at(line + data_end);
    if (given != wanted) {
        complain("Bad HEX file: line %u: checksum is %2.2X, the record sums to %2.2X\n",
                 line_number, given, wanted);
        return 0;
    }
    return 1;
}

// The types that 32-bit HEX files add, which the reader takes with HEX_RECORDS_INHX32.
int is_address_record(uint16_t type) {
    return type >= EXTENDED_SEGMENT_ADDRESS && type <= START_LINEAR_ADDRESS;
}

// 1 when the sound address record of type on line can be passed over: a start address, or an
// extended address of 0. Any other extended address would place the data records after it at
// byte 0x10000 or above, beyond the memory of every PIC16F87x: 0, after the message.
int address_record_passes(const char* line, unsigned line_number, uint16_t type) {
    if (type != EXTENDED_SEGMENT_ADDRESS && type != EXTENDED_LINEAR_ADDRESS)
        return 1;
    uint16_t value = hex_word_at(line + FIRST_DATA_POSITION);
    if (value == 0)
        return 1;
    complain(
        "Bad HEX file: line %u: extended %s address %4.4X puts the data beyond the chip's memory\n",
        line_number, type == EXTENDED_LINEAR_ADDRESS ? "linear" : "segment", value);
    return 0;
}

// 1 when the facts of the file after the reading are those from before it; for anything but a
// regular file (a pipe, a device) there is no stored content to compare.
int same_file(const file_facts& before, const file_facts& after) {
    if (before.kind != FILE_REGULAR && after.kind == before.kind)
        return 1;
    return after.kind == before.kind && after.size == before.size &&
           after.time_high == before.time_high && after.time_low == before.time_low;
}

}  // namespace

unsigned address_records_read(void) {
    return address_records_taken;
}

void reset_hex_reader_state(void) {
    messages_of_this_reading = HEX_MESSAGES_SHOWN;
    address_records_taken = 0;
}

int read_hex_file(const char* file_name, hex_records records, hex_messages messages) {
    messages_of_this_reading = messages;
    address_records_taken = 0;
    // The file's facts before anything of it is read, to compare with those after.
    file_facts before;
    look_at_file(file_name, &before);
    if (before.kind == FILE_DIRECTORY) {
        complain("Can't open hex file: %s is a directory\n", file_name);
        return 0;
    }
    FILE* file = fopen(file_name, "rb");
    if (file == nullptr) {
        complain("Can't open hex file: %s\n", file_name);
        return 0;
    }
    word_count = 0;

    line_source source = {file, 0};
    // Static rather than on the stack: the longest record takes over 500 characters, and the
    // MS-DOS build runs on a small stack.
    static char line[LINE_BUFFER_SIZE];
    unsigned line_number = 0;
    for (;;) {
        int length = read_line(&source, line);
        line_number++;
        if (length == NO_MORE_LINES) {
            if (line_number == 1)
                complain("Bad HEX file: %s is empty\n", file_name);
            else
                complain("Bad HEX file: %s ends without an end-of-file record\n", file_name);
            return fail_closed(file);
        }
        if (length == LINE_TOO_LONG) {
            complain("Bad HEX file: line %u: longer than %u characters\n", line_number,
                     static_cast<unsigned>(LONGEST_RECORD));
            return fail_closed(file);
        }
        if (line[0] != ':') {
            complain("Bad HEX file format, line didn't start with ':'\n");
            return fail_closed(file);
        }
        // The characters that belong to the record: the line without its line feed.
        unsigned text_end = static_cast<unsigned>(line[length - 1] == '\n' ? length - 1 : length);
        if (text_end < TYPE_END)
            return refuse_format(file);

        // The type first: an end-of-file record is known by its type alone, and a type that is
        // not two hex digits is refused as a record type.
        uint16_t type = hex_byte_at(line + TYPE_POSITION);
        if (type == END_RECORD) {
            fclose(file);
            file_facts after;
            look_at_file(file_name, &after);
            if (!same_file(before, after)) {
                complain("Can't read hex file: %s changed while it was read\n", file_name);
                return 0;
            }
            return 1;
        }
        if (records == HEX_RECORDS_INHX32 && is_address_record(type)) {
            if (!sound_record(line, text_end, line_number, type) ||
                !address_record_passes(line, line_number, type))
                return fail_closed(file);
            address_records_taken++;
            continue;
        }
        if (type != DATA_RECORD) {
            complain("Can't handle %X record type in HEX file\n", type);
            if (is_address_record(type))
                complain(
                    "Add --inhx32 to read a file with extended or start address records "
                    "(INHX32)\n");
            return fail_closed(file);
        }
        if (!sound_record(line, text_end, line_number, type))
            return fail_closed(file);

        unsigned words = hex_byte_at(line + COUNT_POSITION) / 2u;
        uint16_t address = static_cast<uint16_t>(hex_word_at(line + ADDRESS_POSITION) >> 1);
        for (unsigned k = 0; k < words; k++) {
            unsigned position = FIRST_DATA_POSITION + 4 * k;
            uint8_t low = static_cast<uint8_t>(hex_byte_at(line + position));
            uint8_t high = static_cast<uint8_t>(hex_byte_at(line + position + 2));
            if (high > 0x3F)
                return refuse_format(file);
            if (word_count == MAX_WORDS) {
                complain("Too many words in HEX file\n");
                return fail_closed(file);
            }
            word_image[word_count].word_address = address;
            word_image[word_count].high = high;
            word_image[word_count].low = low;
            word_count++;
            address++;
        }
    }
}
