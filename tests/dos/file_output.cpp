// FILEOUT.COM: the runtime's files written as text streams and the machine layer's replace and
// error texts, each step's result printed on a line of its own for the tests.
//
// It writes LINE_COUNT numbered lines to NEW.TXT, more than a stream's buffer holds, and puts that
// file in the place of OLD.TXT, which the test has made; then one in the place of FRESH.TXT, which
// is not there, and removes it twice; then opens files that the runtime or DOS refuses, and leaves
// two open for the exit to close.
#include <stdio.h>

#include "file_output_lines.h"
#include "platform/machine.h"

static int write_lines(const char* path) {
    FILE* out = fopen(path, "w");
    if (out == nullptr) {
        printf("open %s: %s\n", path, file_error_text());
        return 0;
    }
    for (int i = 0; i < LINE_COUNT; i++)
        fprintf(out, LINE_FORMAT "\n", i);
    printf("close %d\n", fclose(out));
    return 1;
}

int main(int, char**) {
    if (!write_lines("NEW.TXT"))
        return 1;
    printf("replace %d\n", replace_file("NEW.TXT", "OLD.TXT"));
    if (!write_lines("NEW.TXT"))
        return 1;
    printf("replace %d\n", replace_file("NEW.TXT", "FRESH.TXT"));
    printf("remove %d\n", remove("FRESH.TXT"));
    int again = remove("FRESH.TXT");
    printf("remove %d: %s\n", again, file_error_text());

    FILE* missing = fopen("NODIR\\X.TXT", "w");
    printf("open NODIR\\X.TXT %d: %s\n", missing != nullptr, file_error_text());
    FILE* first = fopen("A.TXT", "w");
    FILE* second = fopen("B.TXT", "w");
    FILE* third = fopen("C.TXT", "w");
    printf("open three %d %d %d: %s\n", first != nullptr, second != nullptr, third != nullptr,
           file_error_text());
    FILE* appending = fopen("D.TXT", "a");
    printf("open with a %d: %s\n", appending != nullptr, file_error_text());
    if (first != nullptr)
        fprintf(first, "written out at exit\n");
    return 0;  // exit writes out and closes A.TXT and B.TXT
}
