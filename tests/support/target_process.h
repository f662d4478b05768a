// hexpush-target as the far end of a test's line: started with its event log and memory dump in
// a scratch folder, serving one session on a pseudo-terminal or on a loopback TCP port, and read
// back once it has ended.
#ifndef HEXPUSH_TESTS_SUPPORT_TARGET_PROCESS_H
#define HEXPUSH_TESTS_SUPPORT_TARGET_PROCESS_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/hex_file.h"
#include "tests/support/scratch_folder.h"

class target_process {
  public:
    enum line_kind { pseudo_terminal, tcp_port };
    // What the target plays before its options: the whole chip (--whole-chip), which the
    // download, fault and read-back tests are written for, every word where it is sent; or
    // what hexpush-target plays without a word, the firmware's map. An option --firmware-map
    // overrides the first, being the later word.
    enum chip_model { whole_chip, target_default };

    // Starts the target with these options of its own (its faults, its speed) and waits until
    // it has said where its line is.
    explicit target_process(const std::vector<std::string>& options = {},
                            line_kind kind = pseudo_terminal, chip_model model = whole_chip);
    ~target_process();
    target_process(const target_process&) = delete;
    target_process& operator=(const target_process&) = delete;

    // The path of the target's side of the line, or "127.0.0.1:PORT"; empty when it did not
    // start.
    const std::string& line() const { return line_; }
    // The TCP port; 0 on a pseudo-terminal or when the target did not start.
    uint16_t port() const { return port_; }
    // Waits until the target has ended, as it does after one session; false when it had to be
    // killed. Its log and dump are final after.
    bool finish(double seconds = 20.0);
    const child_process& process() const { return *process_; }
    child_process& process() { return *process_; }
    // The scratch folder, for a test's own files too.
    const std::string& folder() const { return folder_.path(); }

    std::vector<std::string> log() const;
    // The events of the log whose first word is kind, without that word.
    std::vector<std::string> events(const std::string& kind) const;
    // Every byte the target took off the line, in order.
    std::vector<uint8_t> received() const;
    // A host connected to the TCP port.
    bool connected() const { return !events("connect").empty(); }
    // What the chip holds, from the dump.
    word_map memory() const;
    // The log, standard output and standard error, for failure messages.
    std::string account() const;

  private:
    scratch_folder folder_{"target"};
    std::string line_;
    uint16_t port_ = 0;
    std::unique_ptr<child_process> process_;
};

// Checks that target took the worked example as a download of it leaves a bootloader: its frames,
// every byte on the line, the memory and one start.
void expect_worked_example_landed(const target_process& target);

#endif
