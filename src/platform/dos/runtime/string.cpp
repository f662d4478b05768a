// The DOS runtime's string and memory functions. The build keeps the compiler from turning these
// loops back into calls of themselves.
#include <string.h>

// Plain byte loops with no shared state and no calls among themselves: the string functions look
// for the closing zero, the memory ones are bounded by a count, and a count of zero touches
// nothing. Order is judged on unsigned bytes.
size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n] != '\0')
        n++;
    return n;
}

int strcmp(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    // Also reached at the end of a, where its zero sorts the shorter string first: "ab" against
    // "abc" gives 0 - 99 = -99.
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char* a, const char* b, size_t n) {
    for (; n > 0; n--, a++, b++) {
        if (*a != *b || *a == '\0')
            return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
    }
    return 0;
}

char* strchr(const char* s, int c) {
    for (;; s++) {
        // Tested before the end check, so that a search for '\0' finds the closing zero.
        if (*s == static_cast<char>(c))
            return const_cast<char*>(s);
        if (*s == '\0')
            return nullptr;
    }
}

void* memcpy(void* to, const void* from, size_t n) {
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    while (n-- > 0)
        *d++ = *s++;
    return to;
}

void* memmove(void* to, const void* from, size_t n) {
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    // With overlap, a source byte has to be read before it is overwritten: upward when the target
    // lies lower, downward otherwise.
    if (d < s) {
        while (n-- > 0)
            *d++ = *s++;
    } else {
        while (n-- > 0)
            d[n] = s[n];
    }
    return to;
}

void* memset(void* s, int c, size_t n) {
    unsigned char* p = static_cast<unsigned char*>(s);
    while (n-- > 0)
        *p++ = static_cast<unsigned char>(c);
    return s;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (; n > 0; n--, x++, y++) {
        if (*x != *y)
            return *x - *y;
    }
    return 0;
}
