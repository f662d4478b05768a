#include "driver/banner.h"

#include <stdio.h>

#include "driver/version.h"

static const char* const VERSION_TEXT = HEXPUSH_VERSION;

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

void show_help(void) {
    show_usage();
    printf(
        "  -Sbaud_rate, -sbaud_rate  line speed: 1200 to 115200 (default 9600)\n"
        "  -PCOMn, -pCOMn            serial port: com1 (default), com2, or a device path\n"
        "  -DEBUG_MODE=1             show the settings and one line per block\n"
        "  -DEBUG_MODE=2             show every byte on the line\n"
        "  --timeout=SECONDS         give up after SECONDS of silence (1 to 65535)\n"
        "  --progress                a progress bar in place of the dots of the write,\n"
        "                            the verify and the read\n"
        "  --reset=dtr, --reset=rts  pulse DTR or RTS before the search (board reset)\n"
        "  --dtr-rts-off             keep DTR and RTS off for the whole run\n"
        "  --inhx32                  also take INHX32 address records (data below 64K)\n"
        "  --verify                  compare the program with the chip before it is started\n"
        "  --skip-unchanged          send only the runs whose checksum on the chip differs\n"
        "  --read=FILE               save the chip in FILE, a HEX file; write nothing\n"
        "  --strict                  make unknown words, a second file, a speed not in the\n"
        "                            table and a blank after -S or -P errors\n"
        "  --check                   describe the HEX file and the parts it fits; no port\n"
        "  --help                    show this text and end\n"
        "  --version                 show the version and end\n"
        "  HEXPUSH_OPTIONS=WORDS     words taken before the command line's, which win\n");
}

void show_version(void) {
    printf("hexpush %s\n", VERSION_TEXT);
}
