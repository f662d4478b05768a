// The target's end of the line as a TCP port it listens on, for an emulated PC whose serial port
// reaches its far end through a TCP connection (DOSBox's nullmodem port). Each connection carries
// one session, its bytes raw both ways; a socket has no line settings to check. A connection is
// taken only from a loopback address or from the address listened on; any other is closed at
// once.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_TCP_LINE_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_TCP_LINE_H

#include <sys/socket.h>

#include <cstdint>
#include <string>

#include "simulators/bootloader/fd.h"
#include "simulators/bootloader/line.h"
#include "simulators/common/event_log.h"

namespace target {

class tcp_line : public target_line {
  public:
    // The connections taken and refused are written to log.
    explicit tcp_line(event_log& log) : log_(log) {}
    ~tcp_line() override { close(); }

    // Listens on host (a name or a numeric address) at port, 0 for one the system picks; false
    // with a message in error.
    bool open(const std::string& host, std::uint16_t port, std::string& error);

    // The address bound, such as 127.0.0.1:40123 or [::1]:40123.
    const std::string& address() const override { return address_; }
    // The connection, or the listening socket while there is none.
    int fd() const override { return connection_ ? connection_.get() : listener_.get(); }
    // Without a connection, takes the one that is waiting instead, and reports EAGAIN: no byte
    // has come yet.
    ssize_t read(std::uint8_t* buffer, std::size_t size) override;
    // A host that has gone raises no SIGPIPE.
    ssize_t write(const std::uint8_t* bytes, std::size_t size) override;
    bool has_settings() const override { return false; }
    bool serves_again() const override { return true; }
    // Closes the connection; the next one is taken when it comes.
    bool renew(std::string& error) override;
    void close() override;

  private:
    void take_connection();

    event_log& log_;
    unique_fd listener_;
    unique_fd connection_;
    sockaddr_storage bound_{};
    std::string address_;
};

}  // namespace target

#endif
