// The far end of DOSBox's serial line: hexpush-target listening on a loopback TCP port, which
// DOSBox's nullmodem COM1 connects to. What it took off the line and what the chip then holds
// are read back from its log and its dump once the session is over.
#ifndef HEXPUSH_TESTS_DOS_TARGET_PEER_H
#define HEXPUSH_TESTS_DOS_TARGET_PEER_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// The words of an Intel HEX file as the target dumps them, by word address (data records only):
// byte address = word address * 2, low byte first.
std::map<uint16_t, uint16_t> words_of_hex_file(const std::string& path);

class target_peer {
  public:
    // Starts the target with these options of its own (its faults) and waits until it listens.
    explicit target_peer(const std::vector<std::string>& options = {});
    ~target_peer();
    target_peer(const target_peer&) = delete;
    target_peer& operator=(const target_peer&) = delete;

    // 0 when the target did not come up.
    uint16_t port() const { return port_; }
    // Waits for the target to end, as it does when DOSBox has closed the connection; the records
    // are final after.
    void finish();
    bool connected() const { return connected_; }
    // Every byte that the program sent, in order.
    const std::vector<uint8_t>& received() const { return received_; }
    // What the chip holds, by word address.
    const std::map<uint16_t, uint16_t>& memory() const { return memory_; }
    // The target's log, standard output and standard error, for failure messages.
    std::string account() const;

  private:
    std::string file(const char* name) const { return dir_ + '/' + name; }

    std::string dir_;
    child_process target_;
    uint16_t port_ = 0;
    bool finished_ = false;
    bool connected_ = false;
    std::string log_;
    std::vector<uint8_t> received_;
    std::map<uint16_t, uint16_t> memory_;
};

#endif
