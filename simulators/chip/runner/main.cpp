// hexpush-chip: a PIC16F87x in gpsim with the bootloader firmware, on a pseudo-terminal for
// hexpush (see options.cpp for what it does and how it ends).
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "simulators/chip/runner/gpsim_process.h"
#include "simulators/chip/runner/locations.h"
#include "simulators/chip/runner/memory_map.h"
#include "simulators/chip/runner/options.h"
#include "simulators/chip/runner/program_load.h"
#include "simulators/chip/runner/script.h"
#include "simulators/chip/runner/stop_signals.h"
#include "simulators/common/intel_hex.h"

namespace {

using namespace chip;

constexpr int WRONG_USE = 2;
constexpr int FAILED = 1;
// gpsim with its processor and module is up in well under a second; the limits only keep a
// broken set-up from hanging.
constexpr int START_MS = 30000;
constexpr int FINISH_MS = 10000;
constexpr double QUIT_SECONDS = 5.0;

int fail(int status, const std::string& message) {
    std::cerr << "hexpush-chip: " << message << "\n";
    return status;
}

std::string absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// A temporary folder for the script and the image, removed with them at the end.
class scratch {
  public:
    scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexpush-chip-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~scratch() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string tail_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string text;
    for (size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); i++)
        text += "  " + lines[i] + "\n";
    return text;
}

// Waits up to ms for an answer line of the module's; false when gpsim hung up or time ran out.
// A signal that arrives meanwhile is kept in signal.
bool await_answer(gpsim_process& gpsim, stop_signals& signals, int ms, std::string& line,
                  signal_event* signal) {
    for (int waited = 0; waited < ms;) {
        if (gpsim.next_answer(line))
            return true;
        pollfd p[2] = {{gpsim.answers_fd(), POLLIN, 0}, {signals.fd(), POLLIN, 0}};
        const int step = 100;
        if (poll(p, signal != nullptr ? 2 : 1, step) == 0) {
            waited += step;
            continue;
        }
        if (signal != nullptr && (p[1].revents & POLLIN) != 0) {
            const signal_event e = signals.next();
            if (e != signal_event::none && *signal == signal_event::none)
                *signal = e;
            if (e == signal_event::stop)
                return false;
        }
        if ((p[0].revents & (POLLIN | POLLHUP)) != 0 && !gpsim.read_answers())
            return false;
    }
    return false;
}

int run(const options& o) {
    const chip_model& model = *chip_model_named(o.chip);
    std::string firmware = o.firmware;
    if (firmware.empty()) {
        const std::string name = firmware_name(model.firmware, o.clock, o.baud);
        firmware = find_firmware(name);
        if (firmware.empty())
            return fail(WRONG_USE, "no firmware " + name + " is installed or built");
    }
    word_map image;
    std::string error;
    if (!read_hex_words(firmware, image, error))
        return fail(WRONG_USE, error);
    if (!o.load.empty()) {
        word_map program;
        if (!read_hex_words(o.load, program, error))
            return fail(WRONG_USE, error);
        if (!merge_program(program, model.map, image, error))
            return fail(WRONG_USE, o.load + ": " + error);
    }
    erase_eeprom_gaps(model.map, image);
    const std::string module = find_module();
    if (module.empty())
        return fail(FAILED, "the gpsim module hexpush-chip.so is neither installed nor built");

    scratch folder;
    if (folder.path().empty())
        return fail(FAILED, "can't make a temporary folder");
    std::ofstream(folder.file("image.hex")) << gpsim_image_text(image);
    std::ofstream(folder.file("chip.stc"))
        << gpsim_script(model.name, o.clock, folder.file("image.hex"), module, o.watch);

    std::vector<std::string> environment;
    if (!o.log.empty())
        environment.push_back("HEXPUSH_CHIP_LOG=" + absolute(o.log));
    if (!o.dump.empty())
        environment.push_back("HEXPUSH_CHIP_DUMP=" + absolute(o.dump));
    if (!o.watch.empty())
        environment.push_back("HEXPUSH_CHIP_WATCH=" + o.watch);
    if (o.flip_byte != 0) {
        environment.push_back("HEXPUSH_CHIP_FLIP=" + std::to_string(o.flip_byte) + ":" +
                              std::to_string(o.flip_mask));
    }
    if (o.real_time)
        environment.push_back("HEXPUSH_CHIP_REAL_TIME=1");
    if (o.reset_on_attach)
        environment.push_back("HEXPUSH_CHIP_RESET_ON_ATTACH=1");

    stop_signals signals;
    const std::string output = folder.file("gpsim.out");
    gpsim_process gpsim(folder.file("chip.stc"), environment, output);
    if (!gpsim.started())
        return fail(FAILED, "can't start gpsim");

    std::string line;
    signal_event pending = signal_event::none;
    if (!await_answer(gpsim, signals, START_MS, line, &pending) || line.rfind("line ", 0) != 0) {
        if (pending == signal_event::stop)
            return 0;
        return fail(FAILED, "gpsim did not come up with the chip's line" +
                                (line.empty() ? "" : " (" + line + ")") + "; its output:\n" +
                                tail_of(output));
    }
    std::cout << line.substr(5) << std::endl;
    gpsim.command("run");
    if (pending == signal_event::reset)
        gpsim.request('r');

    unsigned long resets = 0;
    while (pending != signal_event::stop) {
        pollfd p[2] = {{signals.fd(), POLLIN, 0}, {gpsim.answers_fd(), POLLIN, 0}};
        if (poll(p, 2, -1) < 0)
            continue;
        if ((p[0].revents & POLLIN) != 0) {
            const signal_event e = signals.next();
            if (e == signal_event::reset)
                gpsim.request('r');
            else if (e == signal_event::stop)
                pending = e;
        }
        if (pending != signal_event::stop && (p[1].revents & (POLLIN | POLLHUP)) != 0) {
            if (!gpsim.read_answers()) {
                const int status = gpsim.wait(QUIT_SECONDS);
                return fail(FAILED, "gpsim ended by itself (status " + std::to_string(status) +
                                        "); its output:\n" + tail_of(output));
            }
            // A reset that SIGUSR1 asked for is done.
            while (gpsim.next_answer(line)) {
                if (line == "reset")
                    std::cout << "reset " << ++resets << std::endl;
            }
        }
    }

    // The module writes the dump and the log, then halts the simulation; gpsim then reads its
    // next commands. A simulation that gpsim has halted by itself takes the same end from the
    // prompt.
    gpsim.request('f');
    gpsim.command("chip.finish = 1");
    bool finished = false;
    while (await_answer(gpsim, signals, FINISH_MS, line, nullptr)) {
        if (line == "finished") {
            finished = true;
            break;
        }
    }
    gpsim.command("quit");
    gpsim.wait(QUIT_SECONDS);
    if (!finished)
        return fail(FAILED, "the chip did not finish; gpsim's output:\n" + tail_of(output));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const parsed_options parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << help_text;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "hexpush-chip: " << parsed.error << "\n"
                  << "Try 'hexpush-chip --help'.\n";
        return WRONG_USE;
    }
    return run(parsed.values);
}
