// Address texts and the resolver for the tool library's sockets.
#include "util/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>

#include "util/Log.h"

namespace util {

// Turns host and port texts into resolver results, and socket addresses back into text. eport
// splits a combined text in place, getaddr passes such a pair to getaddrinfo, and name_it prints
// the numeric address without its port. getaddr and eport log a failure and report it as null or
// false, while name_it falls back to "?".
void AddrInfoFree::operator()(addrinfo* list) const noexcept {
    if (list) ::freeaddrinfo(list);
}

// The range check covers all-digit ports only, so service names still reach the resolver. Length
// is tested before stoul, which therefore sees ten digits at most.
AddrList getaddr(const std::string& host, const std::string& port, bool datagram) {
    // The resolver takes a numeric port modulo 65536: "99999" would bind 34463.
    if (!port.empty() && port.find_first_not_of("0123456789") == std::string::npos &&
        (port.size() > 10 || std::stoul(port) > 0xFFFF)) {
        Log::out(LogError, "Socket error: addr ({}) port ({})", host, port);
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = datagram ? SOCK_DGRAM : SOCK_STREAM;
    hints.ai_protocol = 0;
    // With a null host this flag yields the wildcard address for bind; without it the result would
    // be loopback.
    if (host.empty()) hints.ai_flags = AI_PASSIVE;
    addrinfo* list = nullptr;
    // getaddrinfo refuses a null host together with a null service, so an empty port becomes "0".
    const char* service = port.empty() ? "0" : port.c_str();
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service, &hints, &list) != 0 || !list) {
        if (list) ::freeaddrinfo(list);
        Log::out(LogError, "Socket error: addr ({}) port ({})", host, port);
        return nullptr;
    }
    return AddrList(list);
}

bool eport(std::string& host, std::string& port) {
    port.clear();
    if (host.empty()) return true;
    if (host.front() == '[') {
        const auto close = host.rfind(']');
        if (close == std::string::npos || (close + 1 < host.size() && host[close + 1] != ':')) {
            Log::out(LogError, "UDP addr invalid {}", host);
            return false;
        }
        // The port is cut out before host is overwritten: "[::1]:5000" has close = 4, giving port
        // "5000" and host "::1".
        if (close + 1 < host.size()) port = host.substr(close + 2);
        host = host.substr(1, close - 1);
        return true;
    }
    // The last colon splits, so an IPv6 address needs brackets to keep its final group out of the
    // port.
    const auto colon = host.rfind(':');
    if (colon != std::string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
    }
    return true;
}

std::string name_it(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN];
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        if (::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text)) return text;
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text)) return std::string("[") + text + "]";
    }
    return "?";
}

}  // namespace util
