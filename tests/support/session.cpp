// Sessions of hexpush as a user runs it (see session.h).
#include "tests/support/session.h"

#include <fstream>

#include "tests/support/child_process.h"

run_result run_hexpush(const std::vector<std::string>& args, double seconds) {
    child_process hexpush(HEXPUSH_BINARY, args);
    run_result result;
    hexpush.wait(seconds);
    result.status = hexpush.exited() ? hexpush.exit_status() : -1;
    result.signal = hexpush.end_signal();
    result.out = hexpush.out();
    result.err = hexpush.err();
    return result;
}

std::string worked_example_file(const std::string& folder) {
    const std::string path = folder + "/worked_example.hex";
    std::ofstream(path, std::ios::binary) << worked_example::hex_text();
    return path;
}

word_map all_program_words() {
    word_map words;
    for (uint32_t address = 0; address < 0x2000; address++)
        words[address] = static_cast<uint16_t>((address * 0x9E5u + 0x1234u) & 0x3FFF);
    return words;
}
