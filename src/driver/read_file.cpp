// Saving the chip's memory through a file beside the one it replaces.
#include "driver/read_file.h"

#include <stdio.h>
#include <string.h>

#include "image/hex_writer.h"
#include "platform/machine.h"
#include "protocol/chip_reading.h"
#include "serial/ending.h"

static const char* final_path;
static char beside_path[HEXPUSH_PATH_ROOM + sizeof ".$$$"];
static FILE* beside_file;

void reset_read_file_state(void) {
    // A file that a test left open is closed: its stream is not the start's.
    if (beside_file != nullptr)
        fclose(beside_file);
    beside_file = nullptr;
    final_path = nullptr;
    memset(beside_path, 0, sizeof beside_path);
}

int name_beside(const char* path, char* buffer, size_t size) {
    size_t length = strlen(path);
    // The extension is what follows the last dot of the last name in the path.
    size_t name_start = 0;
    for (size_t i = 0; i < length; i++) {
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            name_start = i + 1;
    }
    size_t stem = length;
    for (size_t i = length; i > name_start; i--) {
        if (path[i - 1] == '.') {
            stem = i - 1;
            break;
        }
    }
    const char* extension = strcmp(path + stem, ".$$$") == 0 ? ".$$~" : ".$$$";
    if (stem + strlen(extension) + 1 > size)
        return 0;
    memcpy(buffer, path, stem);
    memcpy(buffer + stem, extension, strlen(extension) + 1);
    return 1;
}

// Every ending before FILE is replaced leaves no trace of the read.
static void remove_file_beside(void) {
    if (beside_file != nullptr)
        fclose(beside_file);
    beside_file = nullptr;
    remove(beside_path);
}

void open_read_file(const char* path) {
    final_path = path;
    if (!name_beside(path, beside_path, sizeof beside_path)) {
        fprintf(stderr, "Can't write %s: the name is too long\n", path);
        end_program(1);
    }
    beside_file = fopen(beside_path, "w");
    if (beside_file == nullptr) {
        fprintf(stderr, "Can't write %s: %s\n", beside_path, file_error_text());
        end_program(1);
    }
    set_ending_cleanup(remove_file_beside);
}

void save_chip_to_read_file(const bootloader_identity* identity) {
    chip_contents contents;
    hex_write_begin(beside_file);
    if (!read_chip(hex_write_word, &contents, identity))
        end_program(1);
    int written = hex_write_end();
    int closed = fclose(beside_file) == 0;
    beside_file = nullptr;
    if (!written || !closed) {
        fprintf(stderr, "Can't write %s: %s\n", beside_path, file_error_text());
        end_program(1);
    }
    if (!replace_file(beside_path, final_path)) {
        // The read is complete: it stays, beside a FILE that could not be replaced (or, where a
        // move is a delete and a rename, that is gone).
        set_ending_cleanup(nullptr);
        fprintf(stderr, "The chip's contents are kept in %s\n", beside_path);
        end_program(1);
    }
    set_ending_cleanup(nullptr);
    printf("Saved %u program words and %u EEPROM bytes to %s\n", contents.program_kept,
           contents.eeprom_kept, final_path);
}
