// The target's event loop: takes bytes off the line, passes them through the bootloader and
// sends its replies when they are due. Single-threaded; between events it sleeps in ppoll, so an
// idle target costs no CPU.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_SERVER_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_SERVER_H

#include <deque>
#include <string>

#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/line.h"
#include "simulators/bootloader/line_settings.h"
#include "simulators/bootloader/options.h"
#include "simulators/bootloader/pacer.h"
#include "simulators/bootloader/stop_signals.h"
#include "simulators/common/event_log.h"

namespace target {

class line_server {
  public:
    line_server(const target_options& options, target_line& line, event_log& log);

    // Serves one session, or with keep_going sessions until a stop signal; a hang-up fault or a
    // device's hang-up ends it too. Prints the line's address (its path, or the TCP address it
    // listens on) on standard output whenever it is ready for a session: a host that opens the
    // line before that may find the session before still under way. Writes the dump at each
    // session's end. Returns the exit status.
    int run(const stop_signals& stop);

    const simulated_bootloader& bootloader() const { return bootloader_; }
    const line_trouble& trouble() const { return trouble_; }
    unsigned long sessions() const { return sessions_; }

  private:
    struct incoming_byte {
        std::uint8_t byte;
        instant take;  // when the line has carried it
        bool garbled;  // arrived while the settings were wrong
    };
    enum class loop_event { none, host_gone, target_hangup };

    void announce_ready() const;
    loop_event take_due(instant now);
    loop_event take_step(const step_result& step);
    void send_due(instant now);
    loop_event wait_and_read(instant now, const stop_signals& stop);
    loop_event read_line();
    void on_bytes(const std::uint8_t* bytes, std::size_t count, instant now);
    bool end_session();
    void settle_trouble();
    bool save_dump();

    const target_options& options_;
    target_line& line_;
    event_log& log_;
    simulated_bootloader bootloader_;
    line_pacer rx_pacer_;
    line_pacer tx_pacer_;
    std::deque<incoming_byte> incoming_;
    std::deque<due_reply> outgoing_;  // due: when to write it, pacing included
    bool wait_writable_ = false;
    line_trouble trouble_;
    // Bytes at wrong settings since the session's last byte at the right ones: the trouble of a
    // session that never had the right settings, but only the tail of one that had, where the
    // host has given its line its own settings back and bytes still arrive (see settle_trouble).
    line_trouble tail_;
    bool settled_ = false;  // this session has had a byte at the right settings
    std::string settings_seen_;
    unsigned long sessions_ = 0;
    bool in_session_ = false;
    bool failed_ = false;
};

}  // namespace target

#endif
