// Fuzz target: the section server's request. Any bytes are one request on a
// connection to a served section's address, read by the running server: the
// name up to its NUL, the request's length, the peer's credentials. The
// answer must be the descriptor of the section the request names (one byte
// and one descriptor) or nothing at all, and the server must go on serving.
//
// Input: one byte choosing which served address to connect to, then the
// request, in which the bytes 1 to 4 stand for the served names (two short
// ones, one a prefix of the other, and the longest name that can be served)
// and for a retired one: their texts depend on the process.
#include "SectionHandOver.h"
#include "CSHMSocketsServer.h"
#include "QVToolkitPlatform.h"

#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qvtk {
// Only the accept error path writes here.
void QVOutputDebugString(const char*) {}
}  // namespace qvtk

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

struct Section {
    std::string name;
    int descriptor = -1;
    ino_t inode = 0;
};

struct Served {
    std::vector<Section> sections;
    std::string retired;
};

Served* Serve() {
    auto* served = new Served;
    const std::string stem = "qvfuzz" + std::to_string(::getpid()) + "_";
    // A name that is a prefix of another, and the longest name that is served.
    for (std::string name : {stem + "a", stem + "ab", stem + std::string(106 - stem.size(), 'z')}) {
        Section s{name, qvtk::SHMServer.CreateSection(name, 4096)};
        Require(s.descriptor >= 0);
        struct stat st;
        Require(::fstat(s.descriptor, &st) == 0);
        s.inode = st.st_ino;
        served->sections.push_back(s);
    }
    // Gone for new openers, whether or not its entry has been dropped yet.
    served->retired = stem + "gone";
    const int gone = qvtk::SHMServer.CreateSection(served->retired, 4096);
    Require(gone >= 0 && qvtk::SHMServer.RetireSection(gone));
    return served;
}

// What the server sends back on one connection: the data bytes and every
// descriptor that came with them.
struct Answer {
    std::string bytes;
    std::vector<int> descriptors;
};

Answer Ask(const std::string& address, std::string_view request) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Require(socket >= 0);
    // The server's own wait for a request is longer than this only if the
    // request never comes, which never happens here: a stall is a hang.
    const timeval bound{8, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    const sockaddr_un to = qvtk::handover::MakeAddress(address);
    Require(::connect(socket, reinterpret_cast<const sockaddr*>(&to), qvtk::handover::kAddressLength) == 0);
    if (!request.empty()) Require(::send(socket, request.data(), request.size(), MSG_NOSIGNAL) ==
                                  static_cast<ssize_t>(request.size()));
    ::shutdown(socket, SHUT_WR);

    Answer answer;
    for (;;) {
        char data[16];
        iovec vector{data, sizeof data};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
        msghdr message{};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
        // libFuzzer's per-input timer interrupts a blocking receive.
        if (got < 0 && errno == EINTR) continue;
        // The server reads a request once: closing on bytes it never read
        // resets the connection, and so may a refusal that closes before the
        // whole request has been taken in. A reset is no answer, which the
        // checks below hold against what the request named. Any other
        // failure, a time-out above all, is a server that does not answer.
        if (got < 0 && errno == ECONNRESET && (request.size() > 1023 || answer.bytes.empty())) break;
        Require(got >= 0);
        for (cmsghdr* h = CMSG_FIRSTHDR(&message); h != nullptr; h = CMSG_NXTHDR(&message, h)) {
            Require(h->cmsg_level == SOL_SOCKET && h->cmsg_type == SCM_RIGHTS);
            for (std::size_t at = 0; at + sizeof(int) <= h->cmsg_len - CMSG_LEN(0); at += sizeof(int)) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(h) + at, sizeof fd);
                answer.descriptors.push_back(fd);
            }
        }
        if (got == 0) break;
        answer.bytes.append(data, static_cast<std::size_t>(got));
    }
    ::close(socket);
    return answer;
}

}  // namespace

// Private abstract names where the system allows it: a network namespace
// of our own, entered before any thread starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)::unshare(CLONE_NEWUSER | CLONE_NEWNET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Served* served = Serve();
    // The server reads at most 1023 bytes of a request; a little past that
    // shows the cut.
    if (size < 1) return 0;
    const std::string& address = served->sections[data[0] % served->sections.size()].name;
    std::string request;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 1 && b <= 3) request += served->sections[b - 1].name;
        else if (b == 4) request += served->retired;
        else request += static_cast<char>(b);
    }
    if (request.size() > 1100) return 0;

    const Answer answer = Ask(address, request);
    // The name is what comes before the first NUL of the first 1023 bytes.
    const std::string_view cut = std::string_view(request).substr(0, 1023);
    const std::string_view name = cut.substr(0, cut.find('\0'));
    const Section* named = nullptr;
    for (const Section& s : served->sections)
        if (s.name == name) named = &s;
    if (named == nullptr) {
        Require(answer.bytes.empty() && answer.descriptors.empty());
    } else {
        Require(answer.bytes == std::string(1, qvtk::handover::kReplyByte) && answer.descriptors.size() == 1);
        struct stat st;
        Require(::fstat(answer.descriptors[0], &st) == 0 && st.st_ino == named->inode);
    }
    for (int fd : answer.descriptors) ::close(fd);
    return 0;
}
