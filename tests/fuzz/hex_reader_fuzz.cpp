// Fuzzing the HEX reader with arbitrary file contents: lines of any length, every record type,
// any characters, each input read without and with HEX_RECORDS_INHX32. The reader must never
// read or write out of bounds, and what it stores must keep the image's promises. When it
// accepts a file, every line before the end record must have been a sound record no longer than
// the longest one (hex digits, a matching checksum; for data an even count and address), of type
// 00, or with INHX32 an extended address of 0 or a start address, and the image must hold
// exactly the data words, in file order.
//
// The input is handed to the reader by name through an anonymous memory file, /proc/self/fd/N,
// so that no file is left behind, whichever way the fuzzer ends.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "image/line_input.h"
#include "tests/support/hex_digit.h"

namespace {

// The byte that the two characters at text[at] spell, or -1.
int byte_at(const std::string& text, size_t at) {
    if (at + 2 > text.size() || hex_digit_value(text[at]) < 0 || hex_digit_value(text[at + 1]) < 0)
        return -1;
    return hex_digit_value(text[at]) * 16 + hex_digit_value(text[at + 1]);
}

// The lines as the reader sees them: carriage returns dropped, the input ended by Ctrl-Z; line
// feeds left out.
std::vector<std::string> reader_lines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < size && data[i] != 0x1A; i++) {
        if (data[i] == '\r')
            continue;
        open = true;
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        line += static_cast<char>(data[i]);
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// Aborts unless the accepted input was sound up to its end record and the image holds its words.
void check_accepted(const uint8_t* data, size_t size, hex_records records) {
    unsigned row = 0;
    for (const std::string& line : reader_lines(data, size)) {
        if (line.size() > LONGEST_RECORD || line.size() < 9 || line[0] != ':')
            abort();
        if (line.compare(7, 2, "01") == 0)
            break;
        const int type = byte_at(line, 7);
        const bool address_record = records == HEX_RECORDS_INHX32 && type >= 2 && type <= 5;
        if (type != 0 && !address_record)
            abort();
        const int count = byte_at(line, 1);
        const int high = byte_at(line, 3);
        const int low = byte_at(line, 5);
        if (count < 0 || high < 0 || low < 0)
            abort();
        if (type == 0 && (count % 2 != 0 || low % 2 != 0))
            abort();
        if ((type == 2 || type == 4) &&
            (count != 2 || byte_at(line, 9) != 0 || byte_at(line, 11) != 0))
            abort();
        unsigned sum = static_cast<unsigned>(count + high + low + type);
        for (int i = 0; i <= count; i++) {
            const int b = byte_at(line, 9 + 2 * static_cast<size_t>(i));
            if (b < 0)
                abort();
            sum += static_cast<unsigned>(b);
        }
        if (sum % 256 != 0)
            abort();
        if (type != 0)
            continue;
        const unsigned first_word = static_cast<unsigned>(high * 256 + low) / 2;
        for (int k = 0; k < count / 2; k++, row++) {
            if (row >= word_count)
                abort();
            const word_record& w = word_image[row];
            if (w.word_address != first_word + static_cast<unsigned>(k) ||
                w.low != byte_at(line, 9 + 4 * static_cast<size_t>(k)) ||
                w.high != byte_at(line, 11 + 4 * static_cast<size_t>(k)))
                abort();
        }
    }
    if (row != word_count)
        abort();
}

// The memory file and its name, made once.
struct input_file {
    int fd;
    std::string path;
};

const input_file& the_input() {
    static const input_file file = [] {
        const int fd = memfd_create("hexpush-fuzz-input", 0);
        if (fd < 0)
            abort();
        return input_file{fd, "/proc/self/fd/" + std::to_string(fd)};
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const input_file& input = the_input();
    if (ftruncate(input.fd, 0) != 0 ||
        pwrite(input.fd, data, size, 0) != static_cast<ssize_t>(size))
        abort();

    for (hex_records records : {HEX_RECORDS_PLAIN, HEX_RECORDS_INHX32}) {
        word_count = 0;
        int result = read_hex_file(input.path.c_str(), records);
        if (result != 0 && result != 1)
            abort();
        if (word_count > MAX_WORDS)
            abort();
        for (unsigned i = 0; i < word_count; i++) {
            if (word_image[i].high > 0x3F)
                abort();
        }
        if (result == 1)
            check_accepted(data, size, records);
    }
    return 0;
}
