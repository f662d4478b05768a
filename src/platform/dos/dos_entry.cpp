// The program's entry on MS-DOS: the command tail that the runtime hands over is split into words
// by the driver's rules, and main gets the program's name and those words as a host that splits
// them itself would give them.
#include "driver/command_line.h"
#include "platform/dos/runtime/program_entry.h"

int main(int argc, char** argv);

int dos_program_entry(char* command_tail, char* program_name) {
    static char* words[MAX_COMMAND_WORDS + 1];
    int count = form_words(command_tail, words);
    static char* argv[MAX_COMMAND_WORDS + 2];
    argv[0] = program_name;
    for (int i = 0; i <= count; i++)
        argv[1 + i] = words[i];
    return main(1 + count, argv);
}
