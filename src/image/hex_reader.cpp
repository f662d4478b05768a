// Reading an Intel HEX file into the word image.
#include "image/hex_reader.h"

#include <stdio.h>

#include "image/line_input.h"

word_record word_image[MAX_WORDS];
uint16_t word_count;

namespace {

enum { FIRST_DATA_POSITION = 9, TYPE_END = 9 };

int fail_closed(FILE* file) {
    fclose(file);
    return 0;
}

int refuse_format(FILE* file) {
    // Standard output, unlike the reader's other messages: that is where the program has always
    // printed this one, as its manual page says, and where users' scripts look for it.
    printf("Bad HEX file format.\n\n");
    return fail_closed(file);
}

}  // namespace

int read_hex_file(const char* file_name) {
    FILE* file = fopen(file_name, "rb");
    if (file == nullptr) {
        fprintf(stderr, "Can't open hex file: %s\n", file_name);
        return 0;
    }
    word_count = 0;

    line_source source = {file, 0};
    char line[LINE_BUFFER_SIZE];
    for (;;) {
        int length = read_line(&source, line);
        if (length < 0)
            return fail_closed(file);
        if (line[0] != ':') {
            fprintf(stderr, "Bad HEX file format, line didn't start with ':'\n");
            return fail_closed(file);
        }
        // The characters that belong to the record: the line without its line feed.
        int text_end = line[length - 1] == '\n' ? length - 1 : length;
        if (text_end < TYPE_END)
            return refuse_format(file);

        uint16_t count = hex_byte_at(line + 1);
        uint16_t address = static_cast<uint16_t>(hex_word_at(line + 3) >> 1);
        uint16_t type = hex_byte_at(line + 7);
        if (type == 1) {
            fclose(file);
            return 1;
        }
        if (type > 1) {
            fprintf(stderr, "Can't handle %X record type in HEX file\n", type);
            return fail_closed(file);
        }
        for (unsigned k = 0; k < count / 2u; k++) {
            unsigned position = FIRST_DATA_POSITION + 4 * k;
            // A word whose digits would come from beyond the record's own text is refused
            // rather than taken from the line feed or an earlier line's leftovers.
            if (position + 4 > static_cast<unsigned>(text_end))
                return refuse_format(file);
            uint8_t low = static_cast<uint8_t>(hex_byte_at(line + position));
            uint8_t high = static_cast<uint8_t>(hex_byte_at(line + position + 2));
            if (high > 0x3F)
                return refuse_format(file);
            if (word_count == MAX_WORDS) {
                fprintf(stderr, "Too many words in HEX file\n");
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
