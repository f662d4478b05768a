// hexpush-target: a simulated PIC16F877 serial bootloader on a pseudo-terminal, a serial device
// or a TCP port. Prints the line's path, or the address it listens on, on standard output once it
// is ready to be opened.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>

#include <memory>
#include <string>
#include <vector>

#include "simulators/bootloader/line.h"
#include "simulators/bootloader/link.h"
#include "simulators/bootloader/options.h"
#include "simulators/bootloader/report.h"
#include "simulators/bootloader/server.h"
#include "simulators/bootloader/stop_signals.h"
#include "simulators/bootloader/tcp_line.h"
#include "simulators/bootloader/writable.h"
#include "simulators/common/event_log.h"

namespace {

int fail(const std::string& message) {
    fprintf(stderr, "hexpush-target: %s\n", message.c_str());
    return 1;
}

// The line that the options ask for, open; nothing, with a message in error, when it can't be.
std::unique_ptr<target::target_line> open_line(const target::target_options& options,
                                               event_log& log, std::string& error) {
    if (options.listen) {
        auto tcp = std::make_unique<target::tcp_line>(log);
        if (!tcp->open(options.listen->host, options.listen->port, error))
            return nullptr;
        return tcp;
    }
    auto terminal = std::make_unique<target::terminal_line>();
    const bool opened = options.device.empty()
                            ? terminal->open_pty(error)
                            : terminal->open_device(options.device, options.baud, error);
    if (!opened)
        return nullptr;
    return terminal;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace target;
    const parsed_options parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        fprintf(stderr, "hexpush-target: %s\nTry 'hexpush-target --help'.\n", parsed.error.c_str());
        return 2;
    }
    const target_options& options = parsed.values;
    // Paced bytes and replies are due at exact instants; the kernel's default timer slack would
    // let each wait for one end up to 50 us late, and every block's reply with it.
    if (options.pace)
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    // The dump is written only when a session ends; a path that can't take it is refused now,
    // before a session is spent on it. First, so that a refusal leaves no log behind either.
    if (!options.dump.empty() && !can_write_file(options.dump))
        return fail("can't write " + options.dump + ": " + strerror(errno));
    event_log log;
    if (!log.open(options.log))
        return fail("can't write " + options.log + ": " + strerror(errno));
    std::string error;
    const std::unique_ptr<target_line> line = open_line(options, log, error);
    if (!line)
        return fail(error);
    line_link link;
    if (!options.link.empty() && !link.create(options.link, line->address(), error))
        return fail(error);
    const stop_signals stop;

    log.add("line " + line->address());
    line_server server(options, *line, log);
    const int status = server.run(stop);
    line->close();
    link.remove();
    fputs(report({server.bootloader().memory(), server.bootloader().tally(), server.trouble(),
                  server.sessions(), options.pace})
              .c_str(),
          stderr);
    log.add("exit " + std::to_string(status));
    return status;
}
