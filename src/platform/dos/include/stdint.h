// The DOS runtime's <stdint.h>, for the -m16 model: char 8, short 16, int and long 32 bits.
#ifndef HEXPUSH_DOS_STDINT_H
#define HEXPUSH_DOS_STDINT_H

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef int int32_t;
typedef unsigned int uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef __INTPTR_TYPE__ intptr_t;
typedef __UINTPTR_TYPE__ uintptr_t;

static_assert(sizeof(int16_t) == 2 && sizeof(uint16_t) == 2, "short is not 16 bits");
static_assert(sizeof(int32_t) == 4 && sizeof(uint32_t) == 4, "int is not 32 bits");
static_assert(sizeof(int64_t) == 8, "long long is not 64 bits");
static_assert(sizeof(uintptr_t) == sizeof(void*), "uintptr_t does not hold a pointer");

#define INT8_MIN (-128)
#define INT8_MAX 127
#define UINT8_MAX 255
#define INT16_MIN (-32767 - 1)
#define INT16_MAX 32767
#define UINT16_MAX 65535
#define INT32_MIN (-2147483647 - 1)
#define INT32_MAX 2147483647
#define UINT32_MAX 4294967295u

#endif
