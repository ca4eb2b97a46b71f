// Both halves of the descriptor hand-over: the abstract address of a served
// section, the peer check, the reply and the client's request.
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

namespace qvtk::handover {

// The whole sun_path is part of an abstract address: one leading zero, the
// name, zero padding and one trailing zero. A name longer than this would be
// cut and could then meet another name's address, so it is never served.
inline constexpr std::size_t kMaxSystemNameLength = sizeof(sockaddr_un::sun_path) - 2;
static_assert(kMaxSystemNameLength == 106);

// Both sides give the full structure's size, never offsetof + strlen.
inline constexpr socklen_t kAddressLength = sizeof(sockaddr_un);
static_assert(kAddressLength == 110);


// The reply's one data byte.
inline constexpr char kReplyByte = 0x41;

// Bounds on a peer that stops talking half-way: the client's send, connect
// and receive, and the server's wait for a request.
inline constexpr int kClientTimeoutSeconds = 5;
inline constexpr int kServerReadTimeoutSeconds = 5;

// A system name that can be served: not empty, at most 106 bytes, no NUL.
bool IsServableName(std::string_view systemName);

// The 110-byte address of a servable name.
sockaddr_un MakeAddress(std::string_view systemName);

// Whether the process at the other end of a connected (or accepted) local
// socket may share our memory: it runs with our effective uid, or as root.
bool IsTrustedPeer(int socket);

// Sends the one-byte reply with the descriptor as its only ancillary datum.
// Never raises SIGPIPE. Returns whether the whole message went out.
bool SendDescriptor(int connection, int descriptor);

// Asks whoever serves systemName for its descriptor. Returns a descriptor
// (close-on-exec, owned by the caller) or -1 when nothing trustworthy
// answered with exactly one descriptor within the time-outs.
int ReceiveDescriptor(std::string_view systemName);

}  // namespace qvtk::handover
