// The wire side of section sharing: address, peer check, reply and request.
#include "SectionHandOver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <unistd.h>

namespace qvtk::handover {

namespace {

void CloseQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

// Must run before connect, which the send time-out also bounds. Each bound applies to a single
// call, so a retry after EINTR starts a fresh five seconds.
void SetTimeouts(int socket) {
    timeval bound{kClientTimeoutSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
}

// Room for more descriptors than a well-behaved server sends, so that a
// peer sending several gets all of them closed instead of some left behind
// by truncation.
constexpr std::size_t kMaxReceivedDescriptors = 16;

}  // namespace

bool IsServableName(std::string_view systemName) {
    // An embedded NUL is refused because the address is padded with zeros: "a" and "a" followed by
    // NUL would produce the same address.
    return !systemName.empty() && systemName.size() <= kMaxSystemNameLength &&
           systemName.find('\0') == std::string_view::npos;
}

sockaddr_un MakeAddress(std::string_view systemName) {
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Copying from the second byte leaves the leading zero that marks an abstract address. A
    // 106-byte name fills bytes 1 to 106 and leaves byte 107 zero; the min keeps a longer name
    // inside the array.
    std::memcpy(address.sun_path + 1, systemName.data(),
                std::min(systemName.size(), kMaxSystemNameLength));
    return address;
}

bool IsTrustedPeer(int socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel recorded these credentials when the connection was set up, so the peer cannot
    // state its own. A failed query counts as a refusal.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == 0 || credentials.uid == ::geteuid();
}

bool SendDescriptor(int connection, int descriptor) {
    // On a stream socket ancillary data has to travel with at least one byte of ordinary data.
    char data = kReplyByte;
    iovec vector{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    static_assert(sizeof control == 24);
    std::memset(control, 0, sizeof control);

    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    // The length covers header and descriptor without the tail padding: 16 + 4 = 20 of the 24
    // bytes reserved.
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));

    ssize_t sent;
    do {
        // With MSG_DONTWAIT a peer that does not drain its socket makes the send fail instead of
        // blocking the sender. The kernel passes on a duplicate, so descriptor stays open here and
        // remains the caller's.
        sent = ::sendmsg(connection, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    return sent == 1;
}

int ReceiveDescriptor(std::string_view systemName) {
    if (!IsServableName(systemName)) return -1;

    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    SetTimeouts(socket);

    const sockaddr_un address = MakeAddress(systemName);
    int rc;
    do {
        rc = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), kAddressLength);
    } while (rc != 0 && errno == EINTR);
    // A squatter of another user could hand us memory it keeps writing to.
    if (rc != 0 || !IsTrustedPeer(socket)) {
        CloseQuietly(socket);
        return -1;
    }

    std::string request(systemName);
    // A stream keeps no message boundaries, so the NUL marks the end of the name: "ab" goes out as
    // three bytes. A short send is treated as a failure, not continued.
    request.push_back('\0');
    ssize_t written;
    do {
        written = ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(request.size())) {
        CloseQuietly(socket);
        return -1;
    }

    char data = 0;
    iovec vector{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxReceivedDescriptors)];
    std::memset(control, 0, sizeof control);
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received;
    do {
        // The flag sets close-on-exec as the descriptors arrive, leaving no moment in which
        // another thread's fork and exec could inherit them.
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (received < 0 && errno == EINTR);
    CloseQuietly(socket);
    if (received < 0) return -1;

    // Every descriptor that arrived is ours to close unless it is the one
    // accepted answer.
    int descriptors[kMaxReceivedDescriptors];
    std::size_t count = 0;
    std::size_t headers = 0;
    // A malformed header clears this flag but does not end the walk, because descriptors in later
    // headers must still be collected for closing.
    bool wellFormed = true;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        ++headers;
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
            wellFormed = false;
            continue;
        }
        if (header->cmsg_len != CMSG_LEN(sizeof(int))) wellFormed = false;
        // cmsg_len includes the header: 20 - 16 = 4 bytes is one descriptor, 24 - 16 = 8 is two,
        // and both are gathered although two are refused.
        const std::size_t payload = header->cmsg_len - CMSG_LEN(0);
        for (std::size_t at = 0; at + sizeof(int) <= payload && count < kMaxReceivedDescriptors;
             at += sizeof(int))
            std::memcpy(&descriptors[count++], CMSG_DATA(header) + at, sizeof(int));
    }

    // received is 0 when the peer closed without answering. MSG_CTRUNC means that some control
    // data did not fit and was dropped, so even a single collected descriptor is then refused.
    const bool accepted = wellFormed && received == 1 && headers == 1 && count == 1 &&
                          (message.msg_flags & MSG_CTRUNC) == 0;
    if (accepted) return descriptors[0];
    for (std::size_t i = 0; i < count; ++i) CloseQuietly(descriptors[i]);
    return -1;
}

}  // namespace qvtk::handover
