// End-to-end sessions (see session.h).
#include "tests/e2e/session.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

word_map read_hex_words(const std::string& path) {
    word_map words;
    std::ifstream in(path);
    std::string line;
    std::map<uint32_t, uint8_t> bytes;
    while (std::getline(in, line)) {
        if (line.size() < 11 || line[0] != ':')
            continue;
        unsigned count = std::stoul(line.substr(1, 2), nullptr, 16);
        unsigned address = std::stoul(line.substr(3, 4), nullptr, 16);
        unsigned type = std::stoul(line.substr(7, 2), nullptr, 16);
        if (type == 1)
            break;
        if (type != 0)
            continue;
        for (unsigned i = 0; i < count; i++) {
            bytes[address + i] =
                static_cast<uint8_t>(std::stoul(line.substr(9 + 2 * i, 2), nullptr, 16));
        }
    }
    for (const auto& [address, value] : bytes) {
        uint16_t& word = words[address / 2];
        word = address % 2 ? static_cast<uint16_t>(word | value << 8)
                           : static_cast<uint16_t>(word | value);
    }
    return words;
}

std::string fixture(const std::string& name) {
    return std::string(HEXPUSH_SOURCE_DIR) + "/tests/e2e/fixtures/" + name;
}

target_session::target_session(const std::vector<std::string>& options) {
    char folder_template[] = "/tmp/hexpush-e2e-XXXXXX";
    folder_ = mkdtemp(folder_template);
    std::vector<std::string> args = {"--log", folder_ + "/log", "--dump", folder_ + "/dump.hex"};
    args.insert(args.end(), options.begin(), options.end());
    process_ = std::make_unique<child_process>(HEXPUSH_TARGET_BINARY, args);
    if (process_->wait_for_output("\n", 10.0)) {
        line_ = process_->out().substr(0, process_->out().find('\n'));
    }
}

target_session::~target_session() {
    process_.reset();
    std::string command = "rm -rf '" + folder_ + "'";
    if (system(command.c_str()) != 0) {
        // a scratch folder left behind is harmless
    }
}

bool target_session::finish(double seconds) {
    return process_->wait(seconds);
}

std::vector<std::string> target_session::log() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ + "/log");
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> target_session::events(const std::string& kind) const {
    std::vector<std::string> found;
    for (const std::string& line : log()) {
        if (line.compare(0, kind.size() + 1, kind + " ") == 0) {
            found.push_back(line.substr(kind.size() + 1));
        } else if (line == kind) {
            found.push_back("");
        }
    }
    return found;
}

std::vector<uint8_t> target_session::received() const {
    std::vector<uint8_t> bytes;
    for (const std::string& b : events("rx")) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
    }
    return bytes;
}

word_map target_session::memory() const {
    return read_hex_words(folder_ + "/dump.hex");
}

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

std::string after_banner(const std::string& out) {
    size_t at = 0;
    for (int line = 0; line < 4 && at != std::string::npos; line++) {
        at = out.find('\n', at);
        if (at != std::string::npos)
            at++;
    }
    return at == std::string::npos ? std::string() : out.substr(at);
}
