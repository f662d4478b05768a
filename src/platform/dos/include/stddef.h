// The DOS runtime's <stddef.h>. In the 16-bit model that we compile for (-m16), int, long and
// pointers are 32 bits wide, though every address stays below 64 KiB.
#ifndef HEXPUSH_DOS_STDDEF_H
#define HEXPUSH_DOS_STDDEF_H

typedef __SIZE_TYPE__ size_t;
typedef __PTRDIFF_TYPE__ ptrdiff_t;

#define NULL nullptr
#define offsetof(type, member) __builtin_offsetof(type, member)

#endif
