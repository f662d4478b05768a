// Reading the event log that hexpush-target and hexpush-chip write: one event a line, its first
// word the kind of event, the rest its details.
#ifndef HEXPUSH_TESTS_SUPPORT_EVENT_LOG_FILE_H
#define HEXPUSH_TESTS_SUPPORT_EVENT_LOG_FILE_H

#include <stdint.h>

#include <string>
#include <vector>

// Every line of the file; none when it does not exist (yet).
std::vector<std::string> event_log_lines(const std::string& path);
// The events of lines whose first word is kind, without that word.
std::vector<std::string> events_of_kind(const std::vector<std::string>& lines,
                                        const std::string& kind);
// The byte at the start of each of these events' details ("rx 3F"), in order.
std::vector<uint8_t> event_bytes(const std::vector<std::string>& events);

#endif
