// The conversion engine behind printf and fprintf.
#ifndef HEXPUSH_PLATFORM_DOS_FORMAT_H
#define HEXPUSH_PLATFORM_DOS_FORMAT_H

#include <stdarg.h>
#include <stdio.h>

// Writes format with its arguments to stream through fputc; returns the number of characters
// given to fputc (a line feed counts as one).
int format_output(FILE* stream, const char* format, va_list arguments);

#endif
