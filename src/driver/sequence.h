// The download in its fixed order: banner, command line, port, bootloader, HEX file, write,
// start. Every failure ends the run where it is found, with status 1 and the port put back.
#ifndef HEXPUSH_DRIVER_SEQUENCE_H
#define HEXPUSH_DRIVER_SEQUENCE_H

// words: the program's name, the command-line words, then null. Does not return: the run ends
// with status 0 after a complete download and 1 otherwise.
[[noreturn]] void run_download(char* const* words);

#endif
