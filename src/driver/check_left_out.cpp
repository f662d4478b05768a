// --check where it does not fit: HEXPUSH.COM's data, stack and program image share one 64 KiB
// segment, which has no room for the index of addresses that the report needs. The word is still
// taken, so that a script that gives it learns why nothing was done.
#include <stdio.h>

#include "driver/check.h"

int check_hex_file(const char*) {
    fprintf(stderr, "--check is not in this build of hexpush: run it on Linux or Windows\n");
    return 0;
}
