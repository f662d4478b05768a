// The machine layer's files on MS-DOS.
//
// What stands at a path comes from a directory search for it (INT 21h 4Eh): the entry's
// attribute, size, and the time and date it was last written (two-second steps). The search
// writes its result into a disk transfer area of our own, set first (INT 21h 1Ah): the default
// one, in the program segment prefix, holds the command tail that the words point into.
//
// DOS's rename does not replace a file, so a file moves over another in two steps: the old one is
// deleted, then the new one renamed. A failure of the rename after the delete (which only a
// changed disk or a full directory could cause) leaves the new file under its own name.
//
// The reason a file call failed is DOS's error code of it (runtime/dos_calls.h) in words.
#include <stdint.h>
#include <stdio.h>

#include "platform/machine.h"
#include "runtime/dos_calls.h"

namespace {

enum : uint8_t { ATTRIBUTE_DIRECTORY = 0x10 };
// Besides normal and read-only files, the search finds hidden and system files and directories.
constexpr uint16_t SEARCH_ATTRIBUTES = 0x16;

struct __attribute__((packed)) search_result {
    uint8_t reserved[21];
    uint8_t attribute;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
};

search_result found;

uint16_t offset_of(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// DOS would take ? and * as a pattern, which no file open accepts.
bool has_wildcard(const char* path) {
    for (; *path != '\0'; path++) {
        if (*path == '?' || *path == '*')
            return true;
    }
    return false;
}

}  // namespace

void look_at_file(const char* path, file_facts* facts) {
    *facts = file_facts{FILE_NONE, 0, 0, 0};
    if (has_wildcard(path))
        return;
    uint16_t ignored;
    asm volatile("int $0x21"
                 : "=a"(ignored)
                 : "a"(uint16_t{0x1A00}), "d"(offset_of(&found))
                 : "memory", "cc");
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(ignored), "=@ccc"(failed)
                 : "a"(uint16_t{0x4E00}), "c"(SEARCH_ATTRIBUTES), "d"(offset_of(path))
                 : "memory");
    if (failed)
        return;
    if (found.attribute & ATTRIBUTE_DIRECTORY) {
        facts->kind = FILE_DIRECTORY;
        return;
    }
    facts->kind = FILE_REGULAR;
    facts->size = found.size;
    facts->time_high = found.date;
    facts->time_low = found.time;
}

int replace_file(const char* from, const char* to) {
    if ((dos_delete(to) || dos_last_error == DOS_FILE_NOT_FOUND) && dos_rename(from, to))
        return 1;
    fprintf(stderr, "Can't replace %s: %s\n", to, file_error_text());
    return 0;
}

const char* file_error_text(void) {
    switch (dos_last_error) {
        case DOS_FILE_NOT_FOUND:
            return "File not found";
        case DOS_PATH_NOT_FOUND:
            return "Path not found";
        case DOS_TOO_MANY_OPEN_FILES:
            return "Too many open files";
        case DOS_ACCESS_DENIED:
            return "Access denied";
        case DOS_DISK_FULL:
            return "Disk full";
    }
    static char text[sizeof "DOS error 65535"] = "DOS error ";
    char* digits = text + sizeof "DOS error " - 1;
    unsigned value = dos_last_error;
    int n = 0;
    for (unsigned rest = value; rest >= 10; rest /= 10)
        n++;
    digits[n + 1] = '\0';
    for (; n >= 0; n--, value /= 10)
        digits[n] = static_cast<char>('0' + value % 10);
    return text;
}
