// The DOS runtime's <stdio.h>: formatted output, the two standard streams and reading files.
//
// stdout and stderr are text streams: each line feed is written as carriage return plus line
// feed. stdout starts line buffered with a buffer of BUFSIZ characters, written out at each line
// feed, when full, on fflush and at exit; setvbuf may give it another buffer or mode. stderr has
// no buffer: what one call prints is written before the call returns. Files are opened for
// reading only, and always read as they are (mode "r" or "rb"); there is no standard input
// stream. printf's conversions: d i u x X c s % with the flags - and 0, a width, a precision and
// the length letters h, hh and l (int and long are both 32 bits wide here).
#ifndef HEXPUSH_DOS_STDIO_H
#define HEXPUSH_DOS_STDIO_H

#include <stdarg.h>
#include <stddef.h>

#define EOF (-1)
#define BUFSIZ 1024
#define FOPEN_MAX 4
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

extern "C" {

typedef struct dos_stream FILE;

extern FILE* const stdout;
extern FILE* const stderr;

int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vfprintf(FILE* stream, const char* format, va_list arguments);
int fputc(int c, FILE* stream);
int fputs(const char* s, FILE* stream);
int fflush(FILE* stream);  // a null stream flushes every output stream
int setvbuf(FILE* stream, char* buffer, int mode, size_t size);

FILE* fopen(const char* path, const char* mode);
int fgetc(FILE* stream);
int fclose(FILE* stream);
}

#endif
