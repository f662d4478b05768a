// Listening on a TCP port, taking a connection, and carrying a session's bytes over it.
#include "simulators/bootloader/tcp_line.h"

#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string.h>

#include <memory>

namespace target {

namespace {

constexpr int BACKLOG = 4;

// "127.0.0.1:40123", or "[::1]:40123" for IPv6.
std::string describe_address(const sockaddr_storage& address) {
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host,
                    port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    if (address.ss_family == AF_INET6)
        return std::string("[") + host + "]:" + port;
    return std::string(host) + ':' + port;
}

bool is_loopback(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        return (ntohl(in.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.ss_family == AF_INET6) {
        const in6_addr& in6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&in6) || (IN6_IS_ADDR_V4MAPPED(&in6) && in6.s6_addr[12] == 127);
    }
    return false;
}

// The same host address, whatever the ports.
bool same_host(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family)
        return false;
    if (a.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
    if (a.ss_family == AF_INET6)
        return memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                      &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

}  // namespace

bool tcp_line::open(const std::string& host, std::uint16_t port, std::string& error) {
    const std::string wanted = host + ':' + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        error = "can't listen on " + wanted + ": " + gai_strerror(status);
        return false;
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    int failure = 0;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        unique_fd listener(socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        const int one = 1;
        if (!listener ||
            setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            bind(listener.get(), a->ai_addr, a->ai_addrlen) != 0 ||
            listen(listener.get(), BACKLOG) != 0) {
            failure = errno;
            continue;
        }
        socklen_t size = sizeof bound_;
        if (getsockname(listener.get(), reinterpret_cast<sockaddr*>(&bound_), &size) != 0) {
            failure = errno;
            continue;
        }
        address_ = describe_address(bound_);
        listener_ = std::move(listener);
        return true;
    }
    error = "can't listen on " + wanted + ": " + strerror(failure);
    return false;
}

void tcp_line::take_connection() {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    unique_fd connection(accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &size,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection)
        return;  // gone again before it was taken; the listener is waited on once more
    const std::string from = describe_address(peer);
    if (!is_loopback(peer) && !same_host(peer, bound_)) {
        log_.add("reject " + from);
        return;
    }
    const int one = 1;
    setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    log_.add("connect " + from);
    connection_ = std::move(connection);
}

ssize_t tcp_line::read(std::uint8_t* buffer, std::size_t size) {
    if (!connection_) {
        take_connection();
        errno = EAGAIN;
        return -1;
    }
    return ::recv(connection_.get(), buffer, size, 0);
}

ssize_t tcp_line::write(const std::uint8_t* bytes, std::size_t size) {
    if (!connection_) {
        errno = ENOTCONN;
        return -1;
    }
    return ::send(connection_.get(), bytes, size, MSG_NOSIGNAL);
}

bool tcp_line::renew(std::string& /*error*/) {
    connection_.reset();
    return true;
}

void tcp_line::close() {
    connection_.reset();
    listener_.reset();
}

}  // namespace target
