// The module's event log: one event a line, in the order they happen ("attach", "rx 41",
// "write program 1F01 3FFF", "edge rb0 123456" ...), each in the file as soon as it is added, so
// that the log can be read while the chip runs. Without a file the events are dropped.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_EVENT_LOG_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_EVENT_LOG_H

#include <stdio.h>

#include <string>

namespace chip {

class event_log {
  public:
    explicit event_log(const std::string& path);
    ~event_log();
    event_log(const event_log&) = delete;
    event_log& operator=(const event_log&) = delete;

    void add(const std::string& event);
    // Makes everything added so far readable in the file.
    void flush();

  private:
    FILE* file_ = nullptr;
};

// value as digits upper-case hexadecimal digits.
std::string hex(unsigned value, int digits);

}  // namespace chip

#endif
