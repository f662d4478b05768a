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
        return NO_MORE_LINES;
    buffer[length] = '\0';
    // The buffer is full and the last character is no line feed: the line has at least one
    // character more than a record can have.
    if (length == LINE_BUFFER_SIZE - 1 && buffer[length - 1] != '\n')
        return LINE_TOO_LONG;
    return length;
}
