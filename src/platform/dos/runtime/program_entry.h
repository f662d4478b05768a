// The hand-over from the MS-DOS runtime to the program. Once the start-up code has set up the data
// segment and the static constructors have run, program_start calls dos_program_entry with the
// command tail and the program's name, and ends the process with its result as the return code.
// Every program built for MS-DOS defines it; the runtime gives the tail no meaning of its own.
#ifndef HEXPUSH_PLATFORM_DOS_RUNTIME_PROGRAM_ENTRY_H
#define HEXPUSH_PLATFORM_DOS_RUNTIME_PROGRAM_ENTRY_H

// command_tail: the characters of the program segment prefix's tail up to its carriage return,
// closed by a zero. program_name: the program's path from its environment, empty when DOS does
// not give it. Both are writable and last for the whole run.
int dos_program_entry(char* command_tail, char* program_name);

#endif
