// Address texts and the resolver for the tool library's sockets.
#pragma once

#include <memory>
#include <string>

#include <sys/socket.h>

struct addrinfo;

namespace util {

// Frees a resolver list.
struct AddrInfoFree {
    void operator()(addrinfo* list) const noexcept;
};
using AddrList = std::unique_ptr<addrinfo, AddrInfoFree>;

// Resolves `host` and `port` to IPv4 addresses of the datagram or stream
// type, in the resolver's order. An empty host is the any address, an empty
// port is port 0. Null after logging "Socket error: addr (<host>) port
// (<port>)" at level 2.
AddrList getaddr(const std::string& host, const std::string& port, bool datagram);

// Splits one address part: `host` holds the whole part on entry. Accepted
// forms are "host", "host:port", ":port", "[host]" and "[host]:port"; the
// last ':' splits an unbracketed part. False after logging "UDP addr invalid
// <part>" at level 2 for a bracket that never closes or is followed by
// anything but ':'.
bool eport(std::string& host, std::string& port);

// Address text without port: dotted IPv4, "[" IPv6 "]", else "?".
std::string name_it(const sockaddr_storage& address);

}  // namespace util
