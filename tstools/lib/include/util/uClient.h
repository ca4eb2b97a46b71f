// The property service's client: numbered calls and stream subscriptions.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/uLink.h"

namespace util {

class uStream;

// Calls functions of the server its link is connected to, one request and
// at most one answer datagram per call, and keeps its stream subscriptions
// alive with one zero byte every 250 ms each.
//
// Calls are serialised by one lock (keep-alives pause while a call waits).
// Close and the destructor must not run while another thread is in a call;
// every stream must be deleted before its client.
class uClient {
public:
    uClient() = default;
    ~uClient();
    uClient(const uClient&) = delete;
    uClient& operator=(const uClient&) = delete;

    // Opens the link ("[udp:],host:port" names the server) and starts the
    // keep-alive thread; false when the link does not open. Throws Panic
    // "uLink::Open" when already open.
    bool Open(std::string_view url);
    // Stops the keep-alive thread and closes the link; the sequence number
    // is kept for a later Open.
    void Close();

    // Sends {"function": name, "seqnb": n, arguments...} and returns the
    // answer, "error" member and all. Datagrams queued before the request
    // (late answers of earlier calls) are thrown away first. The number n
    // advances only when the answer carries it. Throws Panic "uClient
    // Send", "uClient Recv", "uClient seqnb" or the decoder's text, and
    // Socket::Error when sending or receiving fails or `tmo` seconds pass.
    nlohmann::json CallFunction(const std::string& name, nlohmann::json arguments, int tmo);
    // True when "$ping" was answered within 2 seconds.
    bool Ping();
    // Subscribes to a stream of the server; null when that failed (logged).
    // Exceptions of CallFunction pass through.
    std::unique_ptr<uStream> Subscribe(const std::string& service);

    // The streams' own registration, done by their constructor and destructor.
    void Add(uStream* stream);
    void Sub(uStream* stream);

    std::uint8_t NextSeqnb() const;
    std::uint16_t PortOwn() const { return link.PortOwn(); }

private:
    void bark();

    uLink link;
    mutable std::mutex mutex;
    std::uint8_t next_seqnb = 0;
    std::atomic<bool> barking{false};
    std::thread bark_thread;
    std::condition_variable bark_cv;
    std::vector<uStream*> streams;
};

// One subscription: a UDP socket connected to the server's stream socket.
// Deleting it unsubscribes (the server is told, with a 2 second wait).
class uStream {
public:
    uStream(uClient& owner, std::unique_ptr<Socket> socket);
    ~uStream();
    uStream(const uStream&) = delete;
    uStream& operator=(const uStream&) = delete;

    // The bytes of the next datagram, waiting without limit; 0 when the
    // socket fails or was cancelled. Throws Panic "Fatal error!" without socket.
    int Recv(void* buffer, unsigned length);
    // Cancels the socket so that a waiting Recv returns 0; any thread.
    void Break();

    // The keep-alive, sent by the owner's thread under the owner's lock.
    void Bark();
    std::uint16_t PortOwn() const { return socket ? socket->port_own(0) : 0; }

private:
    uClient& owner;
    std::unique_ptr<Socket> socket;
};

}  // namespace util
