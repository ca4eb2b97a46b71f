// A named data stream of the property server and its subscribers.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "util/Socket.h"

namespace util {

// Subscribers are known by "<address>:<port>" of their stream socket; each
// has a UDP socket of the server's, connected to it, on which the stream's
// data goes out as it is handed to Send, and on which the subscriber sends
// keep-alives. One that stays silent for more than a second is dropped by
// the next Watch.
//
// Subscribe and Unsubscribe run on the server's receiving thread, Watch on
// its watch-dog thread and Send on the tool's own thread, all under one
// lock. The Open and Close hooks run after the lock is released and must
// not call back into the provider's subscriber operations.
class uStreamProvider {
public:
    struct xClient {
        explicit xClient(std::unique_ptr<Socket> s) : socket(std::move(s)) {}
        xClient(xClient&&) = default;
        xClient& operator=(xClient&&) = default;
        ~xClient() {
            if (socket) socket->cancel();
        }
        std::unique_ptr<Socket> socket;
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    };

    // At most this many subscribers at a time.
    static constexpr std::size_t kMaxClients = 16;

    explicit uStreamProvider(std::string name) : service_name(std::move(name)) {}
    virtual ~uStreamProvider() = default;
    uStreamProvider(const uStreamProvider&) = delete;
    uStreamProvider& operator=(const uStreamProvider&) = delete;

    // Called when the provider has subscribers after a subscription.
    virtual void Open() {}
    // Called when it has none after an unsubscription or a watch pass.
    virtual void Close() {}

    // True when a subscription under `key` would be taken: one already
    // there is replaced, a new one must find room.
    bool Accepts(const std::string& key) const;
    // Stores the subscriber, replacing one with the same key. False (the
    // socket is dropped) when there is no room for a new key.
    bool Subscribe(const std::string& key, std::unique_ptr<Socket> socket);
    // Removes the subscriber; true when there was one.
    bool Unsubscribe(const std::string& key);
    // One keep-alive pass: takes every keep-alive queued since the last
    // pass, and drops subscribers silent for more than a second.
    void Watch();
    // Sends the data to every subscriber; true when no send failed.
    bool Send(const void* data, unsigned length);

    std::size_t Clients() const;

    const std::string service_name;

protected:
    mutable std::mutex mutex;
    std::map<std::string, xClient> clients;
};

}  // namespace util
