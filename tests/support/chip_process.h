// hexpush-chip, the simulated PIC16F877 in gpsim, as the far end of a test's line: started with
// its log and dump in a scratch folder and the options of the test (its firmware, a program
// already loaded, a flipped byte ...), reset on request, stopped with SIGTERM and read back
// after. Also the host's end for tests that talk to the chip themselves: chip_host opens the
// line at a speed and stop bits, as hexpush would.
#ifndef HEXPUSH_TESTS_SUPPORT_CHIP_PROCESS_H
#define HEXPUSH_TESTS_SUPPORT_CHIP_PROCESS_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/hex_file.h"
#include "tests/support/scratch_folder.h"

class chip_process {
  public:
    // Starts hexpush-chip with these options of its own and waits until it has printed the
    // line's path.
    explicit chip_process(const std::vector<std::string>& options = {});
    ~chip_process();
    chip_process(const chip_process&) = delete;
    chip_process& operator=(const chip_process&) = delete;

    // The path of the chip's line; empty when it did not start.
    const std::string& line() const { return line_; }
    // Resets the chip (SIGUSR1) and waits until the reset is done; false when it was not.
    bool reset(double seconds = 10.0);
    // Ends it with signal_number (SIGTERM: the way a test ends it) and waits; true when it
    // ended by itself with status 0. Its log and dump are final after.
    bool stop(int signal_number = 15, double seconds = 20.0);
    // Waits until it ends by itself (it does when gpsim dies); false when it had to be killed.
    bool finish(double seconds = 20.0);
    const child_process& process() const { return *process_; }
    // The scratch folder, for a test's own files too.
    const std::string& folder() const { return folder_.path(); }

    std::vector<std::string> log() const;
    // The events of the log whose first word is kind, without that word.
    std::vector<std::string> events(const std::string& kind) const;
    // Waits until the log holds count events of kind (the log is written as the chip runs);
    // false when seconds pass first.
    bool wait_for_events(const std::string& kind, size_t count, double seconds) const;
    // Every byte the host sent the chip (rx) and every byte of the chip's that reached the host
    // (tx), in order.
    std::vector<uint8_t> received() const;
    std::vector<uint8_t> sent() const;
    // What the chip held at the end, from the dump.
    word_map memory() const;
    // The log, standard output and standard error, for failure messages.
    std::string account() const;

  private:
    std::vector<uint8_t> bytes_of(const std::string& kind) const;

    scratch_folder folder_{"chip"};
    std::string line_;
    size_t resets_ = 0;
    std::unique_ptr<child_process> process_;
};

// A host on the chip's line: the slave side opened raw at a speed and stop bits, its input
// flushed as hexpush flushes it.
class chip_host {
  public:
    chip_host(const std::string& path, unsigned long baud, unsigned stop_bits = 1);
    ~chip_host();
    chip_host(const chip_host&) = delete;
    chip_host& operator=(const chip_host&) = delete;

    bool is_open() const { return fd_ >= 0; }
    void send(const std::vector<uint8_t>& bytes);
    // Bytes that arrive within seconds, up to count of them.
    std::vector<uint8_t> receive(size_t count, double seconds);
    // Everything that arrives until the line has been quiet for quiet seconds, or seconds pass.
    std::vector<uint8_t> drain(double quiet, double seconds);
    void close_line();

  private:
    int fd_ = -1;
};

#endif
