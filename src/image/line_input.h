// Line input for the HEX reader, with the reader's own input rules whatever the host's file
// conventions: carriage returns are dropped, Ctrl-Z ends the input, a read error counts as the
// end. A line is at most LONGEST_RECORD characters and its line feed: the longest valid record,
// 255 data bytes in 521 characters, fits whole with the line feed and the terminating zero, and
// a longer line is reported as such, never cut into pieces that could read as records.
#ifndef HEXPUSH_IMAGE_LINE_INPUT_H
#define HEXPUSH_IMAGE_LINE_INPUT_H

#include <stdio.h>

enum { LONGEST_RECORD = 1 + 2 + 4 + 2 + 2 * 255 + 2, LINE_BUFFER_SIZE = LONGEST_RECORD + 2 };

// What read_line gives besides a line's length.
enum { NO_MORE_LINES = -1, LINE_TOO_LONG = -2 };

struct line_source {
    FILE* file;
    int ended;  // set once the end of the input (end of file, Ctrl-Z, read error) was met
};

// Reads the next line into buffer, line feed included, followed by a terminating zero, and
// returns the number of characters stored. NO_MORE_LINES when the input had no more characters;
// LINE_TOO_LONG when the line holds more than LONGEST_RECORD characters before its line feed (or
// before the end of the input), after which the buffer holds its beginning.
int read_line(line_source* source, char buffer[LINE_BUFFER_SIZE]);

#endif
