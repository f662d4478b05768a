// Running command lines in DOSBox (see dos_machine.h).
#include "tests/dos/dos_machine.h"

#include <ctype.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/crlf.h"

namespace fs = std::filesystem;

namespace {

constexpr double RUN_LIMIT_SECONDS = 60.0;

}  // namespace

std::string dos_text(const std::string& text) {
    return crlf_text(text);
}

// Headless and quiet, a fixed speed, no sound devices, and drive C: running RUN.BAT.
void dos_machine::write_config(const std::string& serial) const {
    std::ofstream(root_ + "/dosbox.conf")
        << "[sdl]\noutput=surface\n"
           "[dosbox]\nmemsize=4\n"
           "[cpu]\ncore=normal\ncycles=fixed 50000\n"
           "[mixer]\nnosound=true\n"
           "[speaker]\npcspeaker=false\n"
           "[serial]\nserial2=disabled\nserial1="
        << serial << "\n[autoexec]\nmount c \"" << drive_ << "\"\nc:\ncall RUN.BAT\nexit\n";
}

std::string dos_machine::find_dosbox() {
    const char* path = getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/dosbox";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

dos_machine::dos_machine(std::string dosbox) : dosbox_(std::move(dosbox)) {
    if (folder_.path().empty())
        return;
    root_ = folder_.path();
    drive_ = root_ + "/c";
    fs::create_directories(drive_);
    fs::create_directories(root_ + "/home");
}

void dos_machine::copy_in(const std::string& host_path, const std::string& dos_name) {
    fs::copy_file(host_path, drive_ + "/" + dos_name, fs::copy_options::overwrite_existing);
}

void dos_machine::write_file(const std::string& dos_name, const std::string& content) {
    std::ofstream(drive_ + "/" + dos_name, std::ios::binary) << content;
}

std::string dos_machine::read_file(const std::string& dos_name) const {
    std::ifstream in(drive_ + "/" + dos_name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool dos_machine::has_file(const std::string& dos_name) const {
    const auto upper = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(drive_)) {
        if (upper(entry.path().filename().string()) == upper(dos_name))
            return true;
    }
    return false;
}

dos_machine::result dos_machine::run(const std::string& command, uint16_t peer_port) {
    std::error_code ignored;
    fs::remove(drive_ + "/OUT.TXT", ignored);
    fs::remove(drive_ + "/STATUS.TXT", ignored);
    write_file("RUN.BAT", dos_text("@echo off\n" + command +
                                   " > OUT.TXT\n"
                                   "if errorlevel 255 goto s255\n"
                                   "if errorlevel 2 goto s2\n"
                                   "if errorlevel 1 goto s1\n"
                                   "echo 0 > STATUS.TXT\n"
                                   "goto end\n"
                                   ":s1\n"
                                   "echo 1 > STATUS.TXT\n"
                                   "goto end\n"
                                   ":s2\n"
                                   "echo 2 > STATUS.TXT\n"
                                   "goto end\n"
                                   ":s255\n"
                                   "echo 255 > STATUS.TXT\n"
                                   ":end\n"));

    std::string serial = peer_port == 0
                             ? "disabled"
                             : "nullmodem server:127.0.0.1 port:" + std::to_string(peer_port) +
                                   " transparent:1 txdelay:1";
    write_config(serial);

    // DOSBox's own exit status is always 0; its home holds the configuration it writes itself.
    child_process dosbox("/usr/bin/env",
                         {"HOME=" + root_ + "/home", "SDL_VIDEODRIVER=dummy",
                          "SDL_AUDIODRIVER=dummy", dosbox_, "-conf", root_ + "/dosbox.conf"});
    result r;
    r.finished = dosbox.wait(RUN_LIMIT_SECONDS);
    r.log = dosbox.out() + dosbox.err();
    r.out = read_file("OUT.TXT");
    std::string status = read_file("STATUS.TXT");
    if (!status.empty())
        r.status = std::stoi(status);
    return r;
}
