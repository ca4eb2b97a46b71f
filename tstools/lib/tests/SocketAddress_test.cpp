// Socket address texts: the host and port split, the multicast range, address names.
#include "util/Socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "loglines.h"

namespace {

// The text to split and its two halves. For a text that is refused only the result and the log
// line are checked, so host and port are unused there.
struct Split {
    const char* part;
    bool ok;
    const char* host;
    const char* port;
};

TEST(SocketAddress, EportSplitsEveryForm) {
    constexpr Split kCases[] = {
        {"", true, "", ""},
        {"127.0.0.1", true, "127.0.0.1", ""},
        {"127.0.0.1:5000", true, "127.0.0.1", "5000"},
        {":5000", true, "", "5000"},
        {"host:", true, "host", ""},
        {"a:b:c", true, "a:b", "c"},  // the last colon splits
        {"[10.0.0.1]:80", true, "10.0.0.1", "80"},
        {"[10.0.0.1]", true, "10.0.0.1", ""},
        {"[::1]:80", true, "::1", "80"},
        {"[]", true, "", ""},
        {"[10.0.0.1", false, "", ""},     // never closed
        {"[10.0.0.1]x80", false, "", ""},  // only ':' may follow the bracket
    };
    for (const auto& c : kCases) {
        tstest::LogLines log;
        // The host string is input and output at once: it goes in with the whole text and comes
        // back with the host alone. "stale" shows that port is emptied when the text has none.
        std::string host = c.part, port = "stale";
        EXPECT_EQ(util::eport(host, port), c.ok) << c.part;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.part;
            EXPECT_EQ(port, c.port) << c.part;
        } else {
            // The log line quotes the text as it was passed in.
            EXPECT_TRUE(log.Has(2, std::string("UDP addr invalid ") + c.part)) << c.part;
        }
    }
}

TEST(SocketAddress, MulticastRangeIsClassD) {
    const std::pair<const char*, bool> kCases[] = {
        {"224.0.0.0", true},        {"239.255.255.255", true}, {"239.1.2.3:5000", true},
        {"223.255.255.255", false}, {"240.0.0.0", false},      {"127.0.0.1", false},
        {"", false},                {"not.an.ip", false},      {"224.0.0", false},
    };
    for (const auto& [text, multicast] : kCases) EXPECT_EQ(util::Socket::multicast(text), multicast) << text;
}

// IPv4 comes out plain, IPv6 in brackets, and another family as "?".
TEST(SocketAddress, NameItFormatsByFamily) {
    sockaddr_storage address{};
    auto& in = reinterpret_cast<sockaddr_in&>(address);
    in.sin_family = AF_INET;
    inet_pton(AF_INET, "10.1.2.3", &in.sin_addr);
    EXPECT_EQ(util::name_it(address), "10.1.2.3");

    // Clears the whole storage, so no bytes of the previous family remain in the next address.
    address = {};
    auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
    in6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::1", &in6.sin6_addr);
    EXPECT_EQ(util::name_it(address), "[fe80::1]");

    address = {};
    address.ss_family = AF_UNIX;
    EXPECT_EQ(util::name_it(address), "?");
}

// An IPv6 literal is refused and logged, with or without brackets, and a failed make leaves the
// pointer empty.
TEST(SocketAddress, ResolutionIsIPv4Only) {
    tstest::LogLines log;
    EXPECT_FALSE(util::getaddr("::1", "80", true));
    EXPECT_TRUE(log.Has(2, "Socket error: addr (::1) port (80)"));
    std::unique_ptr<util::Socket> s;
    EXPECT_FALSE(util::Socket::make(s, "[::1]:80", true, false));
    EXPECT_FALSE(s);
}

}  // namespace
