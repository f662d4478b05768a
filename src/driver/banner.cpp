#include "driver/banner.h"

#include <stdio.h>

#include "driver/version.h"

const char* const VERSION_TEXT = HEXPUSH_VERSION;

void show_banner(void) {
    printf(
        "HEXPUSH %s FOR PIC16F87x\n"
        "Free software, without warranty of any kind.\n"
        "Needs the serial bootloader resident on the target chip.\n"
        "\n",
        VERSION_TEXT);
}

void show_usage(void) {
    printf("Usage:\n\tHEXPUSH [-Sbaud_rate] [-PCOMn] [-DEBUG_MODE={1,2}] FILE.HEX\n");
}
