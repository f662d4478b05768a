// The program's entry point on a host that hands over its words already split (and on MS-DOS,
// through platform/dos/dos_entry.cpp); the words of HEXPUSH_OPTIONS come from the program's
// environment.
#include <stdio.h>
#include <stdlib.h>

#include "driver/command_line.h"
#include "driver/option_words.h"
#include "driver/sequence.h"

int main(int argc, char** argv) {
    // Standard output keeps a 1024-character buffer, written at each line feed and when full.
    static char output_buffer[1024];
    setvbuf(stdout, output_buffer, _IOLBF, sizeof output_buffer);

    static char* words[MAX_COMMAND_WORDS + 2];
    form_word_list(argv[0], argv + 1, argc - 1, words);
    set_option_text(getenv(OPTIONS_VARIABLE));
    run_download(words);
}
