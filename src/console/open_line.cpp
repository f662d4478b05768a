// Printing on the console's line and keeping whether it is open.
#include "console/open_line.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

static int line_open;

void reset_open_line_state(void) {
    line_open = 0;
}

int console_print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = vfprintf(stdout, format, arguments);
    va_end(arguments);
    const size_t length = strlen(format);
    line_open = length == 0 || format[length - 1] != '\n';
    return n;
}

void end_open_line(void) {
    if (line_open)
        console_print("\n");
}
