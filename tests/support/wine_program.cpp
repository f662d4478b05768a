// Windows programs under wine for the tests (see wine_program.h).
#include "tests/support/wine_program.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Wine maps the machine's own serial devices to the first numbers itself and rewrites their
// links; the tests' ports start well above them.
constexpr int FIRST_PORT = 20;
constexpr int LAST_PORT = 255;

std::string on_path(const std::string& name) {
    const char* path = getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// The environment of every wine run: quiet, without the .NET and HTML runtimes and the USB and
// HID buses (which cost CPU), and without a display.
void set_wine_environment(const std::string& prefix) {
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winebus.sys,wineusb.sys,winehid.sys=d", 1);
    unsetenv("DISPLAY");
}

}  // namespace

std::string wine_program::missing(const std::string& program) {
    if (on_path("wine").empty() || on_path("wineserver").empty())
        return "wine is not installed: the Windows build is not tested";
    if (program.empty() || access(program.c_str(), R_OK) != 0)
        return "the Windows program " + program + " is not built";
    return "";
}

wine_program::wine_program(const std::string& prefix, const std::string& program)
    : prefix_(prefix), program_(program), wine_(on_path("wine")) {
    set_wine_environment(prefix_);
    const std::string locks = prefix_ + "/hexpush-ports";
    std::error_code ignored;
    fs::create_directories(locks, ignored);
    for (int n = FIRST_PORT; n <= LAST_PORT && lock_fd_ < 0; n++) {
        const std::string lock = locks + "/com" + std::to_string(n) + ".lock";
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        lock_fd_ = fd;
        port_ = "COM" + std::to_string(n);
        link_ = prefix_ + "/dosdevices/com" + std::to_string(n);
    }
}

wine_program::~wine_program() {
    process_.reset();  // ends the run's group before its port goes
    unmap();
    if (lock_fd_ >= 0)
        close(lock_fd_);
}

void wine_program::unmap() {
    if (!link_.empty())
        unlink(link_.c_str());
}

child_process& wine_program::start(const std::string& device,
                                   const std::vector<std::string>& args) {
    process_.reset();
    unmap();
    if (!device.empty() && !link_.empty()) {
        std::error_code ignored;
        fs::create_symlink(device, link_, ignored);
    }
    std::vector<std::string> wine_args = {program_};
    wine_args.insert(wine_args.end(), args.begin(), args.end());
    process_ = std::make_unique<child_process>(wine_, wine_args, true);
    return *process_;
}

bool wine_program::finish(double seconds) {
    const bool ended = process_->wait(seconds);
    unmap();
    return ended;
}
