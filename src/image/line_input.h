// Line input for the HEX reader, with the reader's own input rules whatever the host's file
// conventions: carriage returns are dropped, Ctrl-Z ends the input, a read error counts as the
// end, and a line is cut after LINE_BUFFER_SIZE - 1 characters (the rest is the next line).
// The buffer holds the longest valid record whole: 255 data bytes are 521 characters, then the
// line feed and the terminating zero.
#ifndef HEXPUSH_IMAGE_LINE_INPUT_H
#define HEXPUSH_IMAGE_LINE_INPUT_H

#include <stdio.h>

enum { LONGEST_RECORD = 1 + 2 + 4 + 2 + 2 * 255 + 2, LINE_BUFFER_SIZE = LONGEST_RECORD + 2 };

struct line_source {
    FILE* file;
    int ended;  // set once the end of the input (end of file, Ctrl-Z, read error) was met
};

// Reads the next line into buffer, line feed included, followed by a terminating zero.
// Returns the number of characters stored, or -1 when the input had no more characters.
int read_line(line_source* source, char buffer[LINE_BUFFER_SIZE]);

#endif
