// The lines that FILEOUT.COM writes to its files, as the program and the test both need them:
// more of them than a file stream's buffer of 512 characters holds.
#ifndef HEXPUSH_TESTS_DOS_FILE_OUTPUT_LINES_H
#define HEXPUSH_TESTS_DOS_FILE_OUTPUT_LINES_H

#define LINE_COUNT 100
#define LINE_FORMAT "line %d of the file"

#endif
