// FORMATS.COM: prints every case of format_cases.h with the DOS runtime's printf, one a line,
// then a line longer than standard output's buffer.
#include <stdio.h>

#include "format_cases.h"

#define PRINT_CASE(format, ...) printf(format "\n", __VA_ARGS__);

int main(int, char**) {
    FORMAT_CASES(PRINT_CASE)
    for (int i = 0; i < LONG_LINE_LENGTH; i++)
        fputc('a' + i % 26, stdout);
    fputc('\n', stdout);
    return 0;
}
