// A stand-in for the service manager's notification socket: an abstract
// datagram socket that receives what daemons send to NOTIFY_SOCKET, each
// message with the pid the kernel vouches for (SO_PASSCRED).
//
// Abstract names belong to the network namespace, so tests that use it run
// in the sandbox; the name also carries our pid and a serial number, so
// several managers in one test never meet.
#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace servicetest {

class FakeServiceManager {
public:
    struct Message {
        pid_t pid = 0;  // the sender, from its credentials
        uid_t uid = 0;
        std::string text;

        // Whether one of the message's newline-separated assignments is `line`.
        bool Has(const std::string& line) const {
            std::size_t start = 0;
            while (start <= text.size()) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                if (text.compare(start, end - start, line) == 0) return true;
                start = end + 1;
            }
            return false;
        }
    };

    FakeServiceManager() {
        static std::atomic<int> serial{0};
        m_name = "qvtest-notify-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) Fail("socket");
        int on = 1;
        if (::setsockopt(m_fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) Fail("SO_PASSCRED");
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + 1, m_name.data(), m_name.size());
        // No trailing NUL: senders take the name's length from "@name".
        auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + m_name.size());
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) Fail("bind");
    }
    ~FakeServiceManager() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FakeServiceManager(const FakeServiceManager&) = delete;
    FakeServiceManager& operator=(const FakeServiceManager&) = delete;

    // The value of NOTIFY_SOCKET, and the whole environment entry.
    std::string Address() const { return "@" + m_name; }
    std::string Environment() const { return "NOTIFY_SOCKET=" + Address(); }

    // The next message, waiting up to the bound.
    std::optional<Message> Receive(std::chrono::milliseconds bound) {
        auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() < 0) return std::nullopt;
            pollfd p{m_fd, POLLIN, 0};
            int n = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail("poll");
            if (n == 0) continue;
            return ReadOne();
        }
    }

    // Receives until a message carries the assignment `line` and answers
    // it; every message received on the way is kept in Received().
    std::optional<Message> WaitFor(const std::string& line, std::chrono::milliseconds bound) {
        for (const Message& m : m_received)
            if (m.Has(line) && !Taken(&m)) return Take(m);
        auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            auto m = Receive(left.count() > 0 ? left : std::chrono::milliseconds(0));
            if (!m) return std::nullopt;
            if (m->Has(line)) return Take(m_received.back());
        }
    }

    // Every message so far, in the order received.
    const std::vector<Message>& Received() const { return m_received; }

private:
    [[noreturn]] static void Fail(const char* what) {
        throw std::runtime_error(std::string("fake service manager: ") + what + ": " + std::strerror(errno));
    }

    Message ReadOne() {
        char data[4096];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec iov{data, sizeof data};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(m_fd, &msg, MSG_CMSG_CLOEXEC);
        if (n < 0) Fail("recvmsg");
        Message m;
        m.text.assign(data, static_cast<std::size_t>(n));
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred cred;
                std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
                m.pid = cred.pid;
                m.uid = cred.uid;
            }
        }
        m_received.push_back(m);
        return m;
    }

    bool Taken(const Message* m) const {
        return static_cast<std::size_t>(m - m_received.data()) < m_taken;
    }
    Message Take(const Message& m) {
        m_taken = static_cast<std::size_t>(&m - m_received.data()) + 1;
        return m;
    }

    std::string m_name;
    int m_fd = -1;
    std::vector<Message> m_received;
    std::size_t m_taken = 0;  // WaitFor answers each message once, in order
};

}  // namespace servicetest
