// The event log: one line per event, a word naming it and its fields after single spaces, bytes
// and addresses in upper-case hex. Written line by line, so that it can be read while the target
// runs. The events are listed in the help text (options.cpp).
#ifndef HEXPUSH_SIMULATORS_TARGET_EVENT_LOG_H
#define HEXPUSH_SIMULATORS_TARGET_EVENT_LOG_H

#include <cstdio>
#include <memory>
#include <string>

namespace target {

class EventLog {
  public:
    // An empty path keeps no log. False, with errno set, when the file can't be made.
    bool open(const std::string& path);
    void write(const std::string& line);

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace target

#endif
