// The tests' HTTP client.
#include "HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cctype>
#include <cstdlib>

namespace vptest {

namespace {

// The length of a whole reply at the start of `raw`, or npos while more is
// to come. Without a Content-Length the reply ends when the server closes.
std::size_t WholeReply(const std::string& raw) {
    std::size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return std::string::npos;
    // Keeps the last header's line end, and lower-cases only this copy, so the header name matches
    // in whatever case it was sent.
    std::string head = raw.substr(0, headEnd + 2);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = head.find("\r\ncontent-length:");
    if (at == std::string::npos) return std::string::npos;
    // 17 is the length of the searched text, line break included. With a head of 34 bytes and
    // "Content-Length: 5", the reply is whole at 34 + 4 + 5 = 43 bytes.
    std::size_t length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
    return raw.size() >= headEnd + 4 + length ? headEnd + 4 + length : std::string::npos;
}

// Sends everything, then collects the reply until the server closes, the time runs out or, if
// asked, a whole reply is in. A failed connect gives an empty result with closed false.
RawReply Exchange(const std::string& bytes, int port, int timeoutMs, bool stopAtWholeReply) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    RawReply result;
    std::string& reply = result.bytes;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error rather than a
            // SIGPIPE that would end the test process.
            ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // Reading still follows, since the server may have replied before it stopped taking
            // input.
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // One deadline covers all the reads, so a server that trickles bytes cannot extend it;
        // connecting and sending are not counted.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buf[65536];
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            // Zero is an orderly close, a negative value an error such as a reset; both count as
            // closed.
            if (n <= 0) {
                result.closed = true;
                break;
            }
            reply.append(buf, static_cast<std::size_t>(n));
            // Some servers keep the connection open whatever we ask.
            if (stopAtWholeReply && WholeReply(reply) != std::string::npos) break;
        }
    }
    close(fd);
    return result;
}

}  // namespace

std::string RawExchange(const std::string& bytes, int port, int timeoutMs) {
    return Exchange(bytes, port, timeoutMs, false).bytes;
}

RawReply RawSession(const std::string& bytes, int port, int timeoutMs) {
    return Exchange(bytes, port, timeoutMs, false);
}

HttpReply Request(const std::string& method, const std::string& target, const std::string& extraHeaders,
                  const std::string& body, int port, int timeoutMs) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          extraHeaders;
    // A POST with an empty body still states a length of 0.
    if (!body.empty() || method == "POST") request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    std::string raw = Exchange(request, port, timeoutMs, true).bytes;

    HttpReply reply;
    std::size_t headEnd = raw.find("\r\n\r\n");
    // Without a complete HTTP/1.1 head the status stays 0.
    if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || headEnd == std::string::npos) return reply;
    std::size_t lineEnd = raw.find("\r\n");
    reply.status = std::atoi(raw.c_str() + 9);
    // In "HTTP/1.1 200 OK" the status starts at 9 and the reason at 13. The test keeps the
    // subtraction from wrapping when the line ends earlier.
    if (lineEnd > 13) reply.reason = raw.substr(13, lineEnd - 13);
    std::size_t at = lineEnd + 2;
    // The last header line ends at headEnd, so stepping past it ends the loop.
    while (at < headEnd) {
        std::size_t end = raw.find("\r\n", at);
        std::string line = raw.substr(at, end - at);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::size_t v = line.find_first_not_of(' ', colon + 1);
            // A repeated header keeps its last value.
            reply.headers[line.substr(0, colon)] = v == std::string::npos ? "" : line.substr(v);
        }
        at = end + 2;
    }
    reply.body = raw.substr(headEnd + 4);
    // Bytes beyond the stated length are cut off; without the header, the body is whatever
    // arrived.
    if (reply.Has("Content-Length")) {
        std::size_t length = std::strtoul(reply.Header("Content-Length").c_str(), nullptr, 10);
        if (reply.body.size() < length) reply.status = 0;  // cut short
        else reply.body.resize(length);
    }
    return reply;
}

}  // namespace vptest
