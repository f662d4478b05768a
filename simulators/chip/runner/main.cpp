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

#include "simulators/chip/link_contract.h"
#include "simulators/chip/runner/gpsim_process.h"
#include "simulators/chip/runner/locations.h"
#include "simulators/chip/runner/options.h"
#include "simulators/chip/runner/program_load.h"
#include "simulators/chip/runner/script.h"
#include "simulators/chip/runner/stop_signals.h"
#include "simulators/chip/runner/write_times.h"
#include "simulators/common/intel_hex.h"
#include "simulators/common/version_line.h"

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

// The HEX file of the firmware to run: --firmware's, or the bootloader built for the chip, its
// clock and its line speed. Empty, with the message in error, when there is none.
std::string firmware_file(const options& o, const pic_part& part, std::string& error) {
    if (!o.firmware.empty())
        return o.firmware;
    const std::string name = firmware_name(part.image, o.clock, o.baud);
    const std::string file = find_firmware(name);
    if (file.empty())
        error = "no firmware " + name + " is installed or built";
    return file;
}

// What the chip holds at the start: the firmware, with --load's program where the bootloader
// would have put it, and the data EEPROM blank where neither brings a byte.
bool initial_image(const options& o, const pic_part& part, const std::string& firmware,
                   word_map& image, std::string& error) {
    if (!read_hex_words(firmware, image, error))
        return false;
    if (!o.load.empty()) {
        word_map program;
        if (!read_hex_words(o.load, program, error))
            return false;
        if (!merge_program(program, part, image, error)) {
            error = o.load + ": " + error;
            return false;
        }
    }
    erase_eeprom_gaps(part, image);
    return true;
}

// gpsim's script, which sets up the chip with the module, and the image it loads, in folder.
void write_set_up(const scratch& folder, const options& o, const pic_part& part,
                  const word_map& image, const std::string& module) {
    std::ofstream(folder.file("image.hex")) << gpsim_image_text(image);
    std::ofstream(folder.file("chip.stc"))
        << gpsim_script(part.name, o.clock, folder.file("image.hex"), module, o.watch);
}

std::string seconds_text(double seconds) {
    char text[32];
    snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

// The module's settings, for gpsim's environment (link_contract.h).
std::vector<std::string> module_environment(const options& o, const pic_part& part) {
    std::vector<std::string> environment;
    if (part.group_writes())
        environment.push_back(link::setting(link::WRITE_BUFFER, link::ON));
    if (o.write_time != write_time_mode::off) {
        const family_write_times& family = write_times_of(part.family);
        const write_times& times =
            o.write_time == write_time_mode::max ? family.max : family.typical;
        environment.push_back(link::setting(link::PROGRAM_WRITE_TIME, seconds_text(times.program)));
        environment.push_back(link::setting(link::EEPROM_WRITE_TIME, seconds_text(times.eeprom)));
    }
    if (!o.log.empty())
        environment.push_back(link::setting(link::LOG_FILE, absolute(o.log)));
    if (!o.dump.empty())
        environment.push_back(link::setting(link::DUMP_FILE, absolute(o.dump)));
    if (!o.watch.empty())
        environment.push_back(link::setting(link::WATCH_PIN, o.watch));
    if (o.framing_error != 0)
        environment.push_back(link::setting(link::FRAMING_ERROR, std::to_string(o.framing_error)));
    if (o.flip_byte != 0)
        environment.push_back(
            link::setting(link::FLIP, link::flip_text({o.flip_byte, o.flip_mask})));
    if (o.real_time)
        environment.push_back(link::setting(link::REAL_TIME, link::ON));
    if (o.reset_on_attach)
        environment.push_back(link::setting(link::RESET_ON_ATTACH, link::ON));
    return environment;
}

// Waits for the module's first answer, the chip's line, and gives its path in path; false when
// it did not come (the answer, if any, in answer) or a stop signal came first. A signal that
// arrives meanwhile is kept in pending.
bool await_line(gpsim_process& gpsim, stop_signals& signals, std::string& path, std::string& answer,
                signal_event& pending) {
    const std::string prefix = link::LINE_PREFIX;
    if (!await_answer(gpsim, signals, START_MS, answer, &pending) || answer.rfind(prefix, 0) != 0)
        return false;
    path = answer.substr(prefix.size());
    return true;
}

// Runs the chip until a stop signal, resetting it at each SIGUSR1 and printing "reset N" once the
// Nth reset is done; false when gpsim ended by itself first.
bool serve_until_stopped(gpsim_process& gpsim, stop_signals& signals) {
    unsigned long resets = 0;
    for (;;) {
        pollfd p[2] = {{signals.fd(), POLLIN, 0}, {gpsim.answers_fd(), POLLIN, 0}};
        if (poll(p, 2, -1) < 0)
            continue;
        if ((p[0].revents & POLLIN) != 0) {
            const signal_event e = signals.next();
            if (e == signal_event::reset)
                gpsim.request(link::RESET_REQUEST);
            else if (e == signal_event::stop)
                return true;
        }
        if ((p[1].revents & (POLLIN | POLLHUP)) != 0) {
            if (!gpsim.read_answers())
                return false;
            std::string line;
            while (gpsim.next_answer(line)) {
                if (line == link::RESET_DONE)
                    std::cout << "reset " << ++resets << std::endl;
            }
        }
    }
}

// Ends the simulation and gpsim: the module writes the dump and the log, then halts the
// simulation; gpsim then reads its next commands. A simulation that gpsim has halted by itself
// takes the same end from the prompt. False when the module did not say it had finished.
bool finish_chip(gpsim_process& gpsim, stop_signals& signals) {
    gpsim.request(link::FINISH_REQUEST);
    gpsim.command(finish_command());
    bool finished = false;
    std::string line;
    while (await_answer(gpsim, signals, FINISH_MS, line, nullptr)) {
        if (line == link::FINISHED) {
            finished = true;
            break;
        }
    }
    gpsim.command("quit");
    gpsim.wait(QUIT_SECONDS);
    return finished;
}

int run(const options& o) {
    const pic_part& part = *pic_part_named(o.chip);
    std::string error;
    const std::string firmware = firmware_file(o, part, error);
    if (firmware.empty())
        return fail(WRONG_USE, error);
    word_map image;
    if (!initial_image(o, part, firmware, image, error))
        return fail(WRONG_USE, error);
    const std::string module = find_module();
    if (module.empty())
        return fail(FAILED, "the gpsim module hexpush-chip.so is neither installed nor built");

    scratch folder;
    if (folder.path().empty())
        return fail(FAILED, "can't make a temporary folder");
    write_set_up(folder, o, part, image, module);

    stop_signals signals;
    const std::string output = folder.file("gpsim.out");
    gpsim_process gpsim(folder.file("chip.stc"), module_environment(o, part), output);
    if (!gpsim.started())
        return fail(FAILED, "can't start gpsim");

    std::string path, answer;
    signal_event pending = signal_event::none;
    if (!await_line(gpsim, signals, path, answer, pending)) {
        if (pending == signal_event::stop)
            return 0;
        return fail(FAILED, "gpsim did not come up with the chip's line" +
                                (answer.empty() ? "" : " (" + answer + ")") + "; its output:\n" +
                                tail_of(output));
    }
    std::cout << path << std::endl;
    gpsim.command("run");
    if (pending == signal_event::reset)
        gpsim.request(link::RESET_REQUEST);

    if (!serve_until_stopped(gpsim, signals)) {
        const int status = gpsim.wait(QUIT_SECONDS);
        return fail(FAILED, "gpsim ended by itself (status " + std::to_string(status) +
                                "); its output:\n" + tail_of(output));
    }
    if (!finish_chip(gpsim, signals))
        return fail(FAILED, "the chip did not finish; gpsim's output:\n" + tail_of(output));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const parsed_options parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << HELP_TEXT;
        return 0;
    }
    if (parsed.version) {
        std::cout << version_line("hexpush-chip");
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "hexpush-chip: " << parsed.error << "\n"
                  << "Try 'hexpush-chip --help'.\n";
        return WRONG_USE;
    }
    return run(parsed.values);
}
