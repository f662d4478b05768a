// Line input with the HEX reader's rules (see line_input.h).
#include "image/line_input.h"

enum { CTRL_Z = 0x1A };

int read_line(line_source* source, char buffer[LINE_BUFFER_SIZE]) {
    int length = 0;
    while (!source->ended && length < LINE_BUFFER_SIZE - 1) {
        int c = fgetc(source->file);
        if (c == EOF || c == CTRL_Z) {
            source->ended = 1;  // fgetc gives EOF for a read error as for the end
            break;
        }
        if (c == '\r')
            continue;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (length == 0)
        return -1;
    buffer[length] = '\0';
    return length;
}
