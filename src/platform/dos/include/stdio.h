// The DOS runtime's <stdio.h>: formatted output, the two standard streams and files to read or to
// write.
//
// Output streams are text streams: each line feed is written as carriage return plus line feed.
// stdout starts line buffered with a buffer of BUFSIZ characters, written out at each line feed,
// when full, on fflush and at exit; setvbuf may give it another buffer or mode. stderr has no
// buffer: what one call prints is written before the call returns. A file is opened either for
// reading, as it is (mode "r" or "rb"), or for writing as such a text stream (mode "w": created,
// or emptied when it exists), fully buffered and written out when full, on fflush, at fclose and
// at exit, which closes every open file. A write that fails or falls short (a full disk) loses
// what it held, and the stream's fclose returns EOF; fputc and fprintf do not tell it. There is
// no standard input stream and no heap: at most FOPEN_MAX - 2 files are open at once. printf's
// conversions: d i u x X c s % with the flags - and 0, a width, a precision and the length
// letters h, hh and l (int and long are both 32 bits wide here).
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
// Writes out what an output file holds and closes it; EOF when a write to it or the close failed.
int fclose(FILE* stream);
// Deletes the file at path: 0, or nonzero when DOS refused.
int remove(const char* path);
}

#endif
