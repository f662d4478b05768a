// The DOS runtime's <string.h>: the few string and memory functions that the program uses and
// that the compiler may call for copies and clears of its own.
#ifndef HEXPUSH_DOS_STRING_H
#define HEXPUSH_DOS_STRING_H

#include <stddef.h>

extern "C" {

size_t strlen(const char* s);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t n);
char* strchr(const char* s, int c);
void* memcpy(void* to, const void* from, size_t n);
void* memmove(void* to, const void* from, size_t n);
void* memset(void* s, int c, size_t n);
int memcmp(const void* a, const void* b, size_t n);
}

#endif
