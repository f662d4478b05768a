// The scripted bootloader on a loopback TCP port (see bootloader_peer.h).
#include "tests/dos/bootloader_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint8_t CMD_SYNC = 0xEA, REPLY_SYNC = 0xEB, CMD_WRITE = 0xE3, REPLY_DATA_OK = 0xE7,
                  REPLY_DONE = 0xE4, CMD_RUN = 0xED;
constexpr int POLL_MS = 100;

void send(int fd, uint8_t b) {
    if (write(fd, &b, 1) != 1) {
        // The line closed: the program's end shows it.
    }
}

}  // namespace

bootloader_peer::bootloader_peer(bootloader_script script) : script_(std::move(script)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

bootloader_peer::~bootloader_peer() {
    finish();
    if (listener_ >= 0)
        close(listener_);
}

void bootloader_peer::finish() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

// Waits for one byte until the line closes or finish() is called.
bool bootloader_peer::read_byte(int fd, uint8_t* b) {
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        int ready = poll(&p, 1, POLL_MS);
        if (ready > 0)
            break;
        if (ready < 0 || stopping_)
            return false;
    }
    if (read(fd, b, 1) != 1)
        return false;
    received_.push_back(*b);
    return true;
}

void bootloader_peer::serve() {
    int line = -1;
    while (line < 0 && !stopping_) {
        struct pollfd p = {listener_, POLLIN, 0};
        if (poll(&p, 1, POLL_MS) > 0)
            line = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (line < 0)
        return;
    connected_ = true;
    int one = 1;
    setsockopt(line, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    int syncs = 0, replies = 0;
    auto reply = [&](uint8_t expected) {
        auto replaced = script_.replaced_replies.find(replies++);
        uint8_t b = replaced != script_.replaced_replies.end() ? replaced->second : expected;
        send(line, b);
    };
    uint8_t command;
    while (read_byte(line, &command)) {
        if (command == CMD_SYNC) {
            // Like a bootloader that has left its search loop, it answers one sync only.
            if (script_.answers_sync && syncs++ == script_.silent_syncs)
                send(line, REPLY_SYNC);
        } else if (command == CMD_WRITE) {
            uint8_t header[4];  // address high, low, byte count, checksum
            bool complete = true;
            for (int i = 0; i < 4 && complete; i++)
                complete = read_byte(line, &header[i]);
            uint8_t data[256];
            for (int i = 0; i < header[2] && complete; i++)
                complete = read_byte(line, &data[i]);
            if (!complete)
                break;
            uint16_t address = static_cast<uint16_t>(header[0] << 8 | header[1]);
            for (int i = 0; i + 1 < header[2]; i += 2)
                memory_[static_cast<uint16_t>(address + i / 2)] =
                    static_cast<uint16_t>(data[i] << 8 | data[i + 1]);
            reply(REPLY_DATA_OK);
            reply(REPLY_DONE);
        } else if (command == CMD_RUN) {
            reply(REPLY_DONE);
        }
    }
    close(line);
}
