// A PC under MS-DOS for the tests: DOSBox, headless, with a fresh folder as drive C: and COM1
// on a loopback TCP peer. Each run starts DOSBox, runs one command line with its standard output
// in OUT.TXT and the return code taken by a chain of "if errorlevel" tests, and ends DOSBox.
#ifndef HEXPUSH_TESTS_DOS_DOS_MACHINE_H
#define HEXPUSH_TESTS_DOS_DOS_MACHINE_H

#include <stdint.h>

#include <string>

#include "tests/support/scratch_folder.h"

// text with each line feed preceded by a carriage return, as DOS text files and streams have it.
std::string dos_text(const std::string& text);

class dos_machine {
  public:
    // The DOSBox program on the PATH, or an empty text.
    static std::string find_dosbox();

    explicit dos_machine(std::string dosbox);
    dos_machine(const dos_machine&) = delete;
    dos_machine& operator=(const dos_machine&) = delete;

    // Puts a file onto drive C: under a DOS name (8.3, upper case).
    void copy_in(const std::string& host_path, const std::string& dos_name);
    void write_file(const std::string& dos_name, const std::string& content);
    // A file's content, or an empty text when it does not exist.
    std::string read_file(const std::string& dos_name) const;
    // Whether drive C: holds a file of that name, in whatever case the host keeps it.
    bool has_file(const std::string& dos_name) const;

    struct result {
        bool finished = false;  // DOSBox ended by itself within the limit
        int status = -1;        // 0, 1, 2 (for 2 to 254) or 255
        std::string out;        // what the command wrote to standard output
        std::string log;        // DOSBox's own output, for failure messages
    };
    // Runs command with COM1 connected to 127.0.0.1:peer_port, or with no COM1 when it is 0.
    result run(const std::string& command, uint16_t peer_port);

  private:
    void write_config(const std::string& serial) const;

    std::string dosbox_;
    scratch_folder folder_{"dos"};
    std::string root_;   // holds the configuration, DOSBox's home and drive C:
    std::string drive_;  // root_/c
};

#endif
