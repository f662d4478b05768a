// The far end of DOSBox's serial line: DOSBox's nullmodem COM1 connects to this loopback TCP
// listener, which plays a bootloader by a small script and records what the program sent.
#ifndef HEXPUSH_TESTS_DOS_BOOTLOADER_PEER_H
#define HEXPUSH_TESTS_DOS_BOOTLOADER_PEER_H

#include <stdint.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

struct bootloader_script {
    bool answers_sync = true;  // the sync after the silent ones, and no other
    int silent_syncs = 0;      // syncs left unanswered before the answer
    // Replies replaced by another byte, by their number in the order they are due: the two
    // replies to the first frame are 0 and 1, to the second frame 2 and 3, and so on; the reply
    // to the run command is numbered on after the frames'.
    std::map<int, uint8_t> replaced_replies;
};

class bootloader_peer {
  public:
    explicit bootloader_peer(bootloader_script script);
    ~bootloader_peer();
    bootloader_peer(const bootloader_peer&) = delete;
    bootloader_peer& operator=(const bootloader_peer&) = delete;

    uint16_t port() const { return port_; }
    // Ends the conversation (DOSBox has closed the line by then); the records are final after.
    void finish();
    bool connected() const { return connected_; }
    // Every byte that the program sent, in order.
    const std::vector<uint8_t>& received() const { return received_; }
    // The words that the frames carried, by word address: high byte << 8 | low byte.
    const std::map<uint16_t, uint16_t>& memory() const { return memory_; }

  private:
    void serve();
    bool read_byte(int fd, uint8_t* b);

    bootloader_script script_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    bool connected_ = false;
    std::vector<uint8_t> received_;
    std::map<uint16_t, uint16_t> memory_;
    std::thread thread_;
};

#endif
