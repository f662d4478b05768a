// Writing and reading Intel HEX (see intel_hex.h).
//
// A file is never written in place: the text goes into a new file beside it, made exclusively
// (O_EXCL, so never through a link, and with the mode a new file gets), which is then renamed over
// the path. A reader sees the old file or the new one whole, never half of one; a symbolic link at
// the path is replaced itself, and the file it points to, like any other name of the old file,
// is left as it was. A path that is neither a regular file nor a link (/dev/null, a FIFO) is
// written in place, as nothing can be half-written there.
#include "simulators/common/intel_hex.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace {

constexpr uint32_t SEGMENT_BYTES = 0x10000;  // what one upper address spans
constexpr char END_RECORD[] = ":00000001FF";

void append_record(std::string& text, const hex_layout& layout, uint16_t offset, uint8_t type,
                   const std::vector<uint8_t>& data) {
    const char* digits = layout.lower_case ? "0123456789abcdef" : "0123456789ABCDEF";
    unsigned sum = 0;
    auto put = [&](unsigned byte) {
        text += digits[(byte >> 4) & 0xF];
        text += digits[byte & 0xF];
        sum += byte;
    };
    text += ':';
    put(static_cast<unsigned>(data.size()));
    put(offset >> 8);
    put(offset & 0xFF);
    put(type);
    for (uint8_t byte : data)
        put(byte);
    put((0x100 - (sum & 0xFF)) & 0xFF);
    text += layout.line_end;
}

int digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string hex_text_of(const word_map& words, const hex_layout& layout) {
    std::string text;
    uint32_t upper = 0;  // upper 16 bits of the byte address, as the last type-4 record set them
    if (layout.upper_address_first)
        append_record(text, layout, 0, 0x04, {0, 0});
    std::vector<uint8_t> data;
    uint32_t start = 0;  // the byte address of data's first byte
    auto flush = [&] {
        if (!data.empty())
            append_record(text, layout, static_cast<uint16_t>(start & 0xFFFF), 0x00, data);
        data.clear();
    };
    for (const auto& [address, word] : words) {
        const uint32_t byte_address = address * 2;
        if (data.empty() || byte_address != start + data.size() ||
            data.size() + 2 > layout.record_bytes || byte_address % SEGMENT_BYTES == 0 ||
            (layout.aligned && byte_address % layout.record_bytes == 0)) {
            flush();
            start = byte_address;
            if (byte_address / SEGMENT_BYTES != upper) {
                upper = byte_address / SEGMENT_BYTES;
                append_record(
                    text, layout, 0, 0x04,
                    {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper & 0xFF)});
            }
        }
        data.push_back(static_cast<uint8_t>(word & 0xFF));
        data.push_back(static_cast<uint8_t>(word >> 8));
    }
    flush();
    return text + END_RECORD + layout.line_end;
}

namespace {

// Writes all of text to fd and closes it; false, with errno set, when either fails.
bool write_and_close(int fd, const std::string& text) {
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<size_t>(n);
        else if (n == 0)
            errno = EIO;
    }
    const int saved = errno;
    const bool closed = close(fd) == 0;
    if (!written)
        errno = saved;
    return written && closed;
}

// What became of a write in place.
enum class in_place { not_tried, written, failed };

// A device or a FIFO at path is written in place, through no link; anything else (no file, a
// regular file, a link, a folder) is left to be replaced.
in_place write_in_place(const std::string& path, const std::string& text) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ||
        S_ISDIR(st.st_mode))
        return in_place::not_tried;
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || !write_and_close(fd, text))
        return in_place::failed;
    return in_place::written;
}

}  // namespace

bool write_hex_file(const std::string& path, const word_map& words, const hex_layout& layout) {
    const std::string text = hex_text_of(words, layout);
    switch (write_in_place(path, text)) {
        case in_place::written:
            return true;
        case in_place::failed:
            return false;
        case in_place::not_tried:
            break;
    }
    for (unsigned attempt = 0;; attempt++) {
        const std::string part =
            path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd =
            open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100)
                continue;
            return false;
        }
        if (write_and_close(fd, text) && rename(part.c_str(), path.c_str()) == 0)
            return true;
        const int saved = errno;
        unlink(part.c_str());
        errno = saved;
        return false;
    }
}

bool read_hex_words(const std::string& path, word_map& words, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "can't read " + path;
        return false;
    }
    uint32_t upper = 0;
    std::map<uint32_t, uint8_t> bytes;
    unsigned number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = path + " line " + std::to_string(number);
        if (line[0] != ':' || line.size() % 2 == 0 || line.size() < 11) {
            error = where + ": not an Intel HEX record";
            return false;
        }
        std::vector<uint8_t> b;
        for (size_t i = 1; i + 1 < line.size(); i += 2) {
            const int high = digit(line[i]), low = digit(line[i + 1]);
            if (high < 0 || low < 0) {
                error = where + ": not an Intel HEX record";
                return false;
            }
            b.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        unsigned sum = 0;
        for (uint8_t x : b)
            sum += x;
        if (b.size() != b[0] + 5u || (sum & 0xFF) != 0) {
            error = where + ": wrong length or checksum";
            return false;
        }
        const uint32_t offset = (b[1] << 8) | b[2];
        if (b[3] == 0) {
            for (unsigned i = 0; i < b[0]; i++)
                bytes[upper + offset + i] = b[4 + i];
        } else if (b[3] == 1) {
            break;
        } else if (b[3] == 4 && b[0] == 2) {
            upper = static_cast<uint32_t>((b[4] << 8) | b[5]) << 16;
        }
    }
    for (const auto& [address, byte] : bytes) {
        uint16_t& word = words.try_emplace(address / 2, 0xFFFF).first->second;
        if (address % 2 == 0)
            word = static_cast<uint16_t>((word & 0xFF00) | byte);
        else
            word = static_cast<uint16_t>((word & 0x00FF) | (byte << 8));
    }
    return true;
}
