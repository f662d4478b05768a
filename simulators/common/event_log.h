// The event log that both simulators write and the tests read: one event a line, in the order
// they happen, its first word the kind of event and its fields after single spaces, bytes and
// addresses in upper-case hex (hex_number.h): "rx 3F", "frame 0001 10 ...", "write program 1F01
// 3FFF". Each line is in the file as soon as it is added, so that the log can be read while the
// simulator runs. Which events each simulator writes is its own (hexpush-target's help text,
// hexpush-chip(1)).
#ifndef HEXPUSH_SIMULATORS_COMMON_EVENT_LOG_H
#define HEXPUSH_SIMULATORS_COMMON_EVENT_LOG_H

#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "simulators/common/hex_number.h"  // the form of the log's numbers

class event_log {
  public:
    event_log() = default;
    // As open(path), for a log whose file may fail to be made without that being an error.
    explicit event_log(const std::string& path) { open(path); }

    // Writes the log to the file at path, made or emptied; an empty path keeps no log (events
    // are dropped). A symbolic link there is never followed (ELOOP), and a file that has other
    // names (EMLINK) or belongs to another user (EPERM) is left as it is: the log never writes
    // into a file that someone else named. A device or a FIFO is written as it is. False, with
    // errno set, when the file can't be made or is refused.
    bool open(const std::string& path);
    void add(const std::string& event);

  private:
    struct closer {
        void operator()(FILE* file) const { fclose(file); }
    };
    std::unique_ptr<FILE, closer> file_;
};

// Every line of the log at path; none when it does not exist (yet).
std::vector<std::string> event_log_lines(const std::string& path);
// The events of lines whose first word is kind, without that word.
std::vector<std::string> events_of_kind(const std::vector<std::string>& lines,
                                        const std::string& kind);
// The byte at the start of each of these events' fields ("rx 3F"), in order.
std::vector<uint8_t> event_bytes(const std::vector<std::string>& events);

#endif
