// Fuzzing the HEX reader with arbitrary file contents: lines of any length, every record type,
// any characters. The reader must never read or write out of bounds, and what it stores must
// keep the image's promises. When it accepts a file, every data record before the end record
// must have been sound (hex digits, even count and address, a matching checksum) and the image
// must hold exactly their words, in file order.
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

// The lines as the reader sees them: carriage returns dropped, the input ended by Ctrl-Z, a line
// cut after LINE_BUFFER_SIZE - 1 characters; line feeds left out.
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
        if (line.size() == LINE_BUFFER_SIZE - 1) {
            lines.push_back(line);
            line.clear();
            open = false;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// Aborts unless the accepted input was sound up to its end record and the image holds its words.
void check_accepted(const uint8_t* data, size_t size) {
    unsigned row = 0;
    for (const std::string& line : reader_lines(data, size)) {
        if (line.size() < 9 || line[0] != ':')
            abort();
        if (line.compare(7, 2, "01") == 0)
            break;
        if (line.compare(7, 2, "00") != 0)
            abort();
        const int count = byte_at(line, 1);
        const int high = byte_at(line, 3);
        const int low = byte_at(line, 5);
        if (count < 0 || high < 0 || low < 0 || count % 2 != 0 || low % 2 != 0)
            abort();
        unsigned sum = static_cast<unsigned>(count + high + low);
        for (int i = 0; i <= count; i++) {
            const int b = byte_at(line, 9 + 2 * static_cast<size_t>(i));
            if (b < 0)
                abort();
            sum += static_cast<unsigned>(b);
        }
        if (sum % 256 != 0)
            abort();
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

    word_count = 0;
    int result = read_hex_file(input.path.c_str());
    if (result != 0 && result != 1)
        abort();
    if (word_count > MAX_WORDS)
        abort();
    for (unsigned i = 0; i < word_count; i++) {
        if (word_image[i].high > 0x3F)
            abort();
    }
    if (result == 1)
        check_accepted(data, size);
    return 0;
}
