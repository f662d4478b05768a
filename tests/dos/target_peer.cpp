// hexpush-target as DOSBox's serial peer (see target_peer.h).
#include "tests/dos/target_peer.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Generous: the limit only keeps a target that never hears its host's close from hanging the run.
constexpr double LIMIT_SECONDS = 20.0;

// mkdtemp writes the name it chose over the six X's in pattern itself, so pattern then is the path
// of the new directory. An empty string stands for failure; the constructor and the destructor
// both test for it.
std::string make_dir() {
    std::string pattern = (fs::temp_directory_path() / "hexpush-dos-target-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// The fixed options go in front and the caller's follow in their own order. Port 0 lets the system
// pick a free port, which is why the constructor has to read it back.
std::vector<std::string> arguments(const std::string& dir, std::vector<std::string> options) {
    options.insert(options.begin(),
                   {"--listen", "127.0.0.1:0", "--log", dir + "/log", "--dump", dir + "/dump.hex"});
    return options;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

std::map<uint16_t, uint16_t> words_of_hex_file(const std::string& path) {
    std::map<uint16_t, uint16_t> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // 11 characters are the shortest record: colon, count, address, type and checksum.
        if (line.size() < 11 || line[0] != ':' || line.compare(7, 2, "00") != 0)
            continue;
        int count = std::stoi(line.substr(1, 2), nullptr, 16);
        int address = std::stoi(line.substr(3, 4), nullptr, 16) / 2;
        // The record :04000000831205283A has count 4 and address 0, so it gives word 0 as 0x1283
        // and word 1 as 0x2805.
        for (int k = 0; k < count / 2; k++) {
            int low = std::stoi(line.substr(9 + 4 * k, 2), nullptr, 16);
            int high = std::stoi(line.substr(11 + 4 * k, 2), nullptr, 16);
            words[static_cast<uint16_t>(address + k)] = static_cast<uint16_t>(high << 8 | low);
        }
    }
    return words;
}

// dir_ has to stay declared before target_: members are initialized in that order, and the
// target's arguments are built from dir_.
target_peer::target_peer(const std::vector<std::string>& options)
    : dir_(make_dir()), target_(HEXPUSH_TARGET_PROGRAM, arguments(dir_, options)) {
    // The first line of its output is the address it listens on: "127.0.0.1:40123".
    if (dir_.empty() || !target_.wait_for_output("\n", LIMIT_SECONDS))
        return;
    const std::string& out = target_.out();
    const size_t colon = out.find(':');
    // Without a colon in the first line port_ stays 0, the sign of a failed start.
    if (colon != std::string::npos && colon < out.find('\n'))
        port_ = static_cast<uint16_t>(std::stoul(out.substr(colon + 1)));
}

target_peer::~target_peer() {
    std::error_code ignored;
    if (!dir_.empty())
        fs::remove_all(dir_, ignored);
}

void target_peer::finish() {
    if (finished_)
        return;
    // Set before the work, so that a second call cannot append the same bytes to received_ again.
    finished_ = true;
    target_.wait(LIMIT_SECONDS);
    log_ = read_text(file("log"));
    std::istringstream lines(log_);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 8, "connect ") == 0)
            connected_ = true;
        if (line.compare(0, 3, "rx ") == 0)
            received_.push_back(static_cast<uint8_t>(std::stoul(line.substr(3), nullptr, 16)));
    }
    memory_ = words_of_hex_file(file("dump.hex"));
}

std::string target_peer::account() const {
    return "hexpush-target's log:\n" + log_ + "its output:\n" + target_.out() + target_.err();
}
