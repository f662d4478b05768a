// printf's conversions: %d %i %u %x %X %c %s %% with the flags '-' and '0', a width, a precision
// and the length letters h, hh and l, which change nothing since int and long are both 32 bits
// wide. Digits come from 32-bit division only.
#include "format.h"

#include <stdint.h>
#include <string.h>

namespace {

struct conversion {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // none given
};

struct writer {
    FILE* stream;
    int count = 0;

    void put(char c) {
        fputc(c, stream);
        count++;
    }
    void repeat(char c, int n) {
        for (; n > 0; n--)
            put(c);
    }
};

// Puts text of length n with the padding that the conversion asks for; prefix (a sign) goes
// before zero padding.
void put_field(writer& out, const conversion& wanted, const char* prefix, const char* text, int n,
               int leading_zeros) {
    int prefix_length = static_cast<int>(strlen(prefix));
    int padding = wanted.width - prefix_length - leading_zeros - n;
    if (!wanted.left && !(wanted.zero && wanted.precision < 0))
        out.repeat(' ', padding);
    for (const char* p = prefix; *p != '\0'; p++)
        out.put(*p);
    if (!wanted.left && wanted.zero && wanted.precision < 0)
        out.repeat('0', padding);
    out.repeat('0', leading_zeros);
    for (int i = 0; i < n; i++)
        out.put(text[i]);
    if (wanted.left)
        out.repeat(' ', padding);
}

void put_number(writer& out, const conversion& wanted, uint32_t value, unsigned base,
                bool upper_case, const char* prefix) {
    const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[10];
    int n = 0;
    while (value != 0) {
        text[sizeof text - 1 - n++] = digits[value % base];
        value /= base;
    }
    int precision = wanted.precision < 0 ? 1 : wanted.precision;
    int leading_zeros = precision > n ? precision - n : 0;
    put_field(out, wanted, prefix, text + sizeof text - n, n, leading_zeros);
}

int read_count(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9')
        n = n * 10 + (*p++ - '0');
    return n;
}

}  // namespace

int format_output(FILE* stream, const char* format, va_list arguments) {
    writer out{stream};
    for (const char* p = format; *p != '\0'; p++) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        conversion wanted;
        for (p++;; p++) {
            if (*p == '-')
                wanted.left = true;
            else if (*p == '0')
                wanted.zero = true;
            else
                break;
        }
        wanted.width = read_count(p);
        if (*p == '.') {
            p++;
            wanted.precision = read_count(p);
        }
        while (*p == 'h' || *p == 'l')
            p++;
        switch (*p) {
            case 'd':
            case 'i': {
                int value = va_arg(arguments, int);
                uint32_t magnitude =
                    value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
                put_number(out, wanted, magnitude, 10, false, value < 0 ? "-" : "");
                break;
            }
            case 'u':
                put_number(out, wanted, va_arg(arguments, unsigned), 10, false, "");
                break;
            case 'x':
            case 'X':
                put_number(out, wanted, va_arg(arguments, unsigned), 16, *p == 'X', "");
                break;
            case 'c': {
                char c = static_cast<char>(va_arg(arguments, int));
                put_field(out, wanted, "", &c, 1, 0);
                break;
            }
            case 's': {
                const char* s = va_arg(arguments, const char*);
                if (s == nullptr)
                    s = "(null)";
                int n = 0;
                while (s[n] != '\0' && (wanted.precision < 0 || n < wanted.precision))
                    n++;
                put_field(out, wanted, "", s, n, 0);
                break;
            }
            case '%':
                out.put('%');
                break;
            case '\0':
                return out.count;  // a lone '%' at the end
            default:
                // Not a conversion of ours: shown as written, so that the mistake is visible.
                out.put('%');
                out.put(*p);
                break;
        }
    }
    return out.count;
}
