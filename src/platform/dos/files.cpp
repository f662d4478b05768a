// What stands at a path on MS-DOS, from a directory search for it (INT 21h 4Eh): the entry's
// attribute, size, and the time and date it was last written (two-second steps). The search
// writes its result into a disk transfer area of our own, set first (INT 21h 1Ah): the default
// one, in the program segment prefix, holds the command tail that the words point into.
#include <stdint.h>

#include "platform/machine.h"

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
