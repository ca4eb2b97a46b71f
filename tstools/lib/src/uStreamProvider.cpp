// A named data stream of the property server and its subscribers.
#include "util/uStreamProvider.h"

#include "util/Log.h"

namespace util {
namespace {

// Keep-alives are taken in bounded number per pass, so a subscriber that
// floods its socket cannot hold the lock.
constexpr unsigned kDrainLimit = 256;

}  // namespace

// A known key is accepted even when all places are taken, since Subscribe replaces its old entry.
// The result may be outdated once the lock is gone.
bool uStreamProvider::Accepts(const std::string& key) const {
    std::lock_guard lock(mutex);
    return clients.size() < kMaxClients || clients.count(key) != 0;
}

bool uStreamProvider::Subscribe(const std::string& key, std::unique_ptr<Socket> socket) {
    bool open = false;
    {
        std::lock_guard lock(mutex);
        // The old entry goes before the count is checked, so a client that comes back does not
        // need a second place.
        if (auto old = clients.find(key); old != clients.end()) {
            clients.erase(old);
            Log::out(LogWarning, "uStreamProvider {} Unsubscribe [{}]", service_name, key);
        }
        if (clients.size() >= kMaxClients) {
            Log::out(LogWarning, "uStreamProvider {} full, refused [{}]", service_name, key);
            return false;
        }
        clients.emplace(key, xClient(std::move(socket)));
        Log::out(LogWarning, "uStreamProvider {} Subscribe [{}]", service_name, key);
        open = !clients.empty();
    }
    // Called without the lock, so Open may use methods that take it. It runs after every accepted
    // subscription, not just the first, and has to bear repetition.
    if (open) Open();
    return true;
}

bool uStreamProvider::Unsubscribe(const std::string& key) {
    bool removed = false, none = false;
    {
        std::lock_guard lock(mutex);
        removed = clients.erase(key) != 0;
        if (removed) Log::out(LogWarning, "uStreamProvider {} Unsubscribe [{}]", service_name, key);
        none = clients.empty();
    }
    // Depends on the remaining clients, not on whether the key was found: an unknown key on a
    // provider without clients also leads to Close.
    if (none) Close();
    return removed;
}

// Called about once a second by the server's watch dog. A client's time is that of the pass which
// found its bark, so a silent one goes roughly one to two seconds after its last bark.
void uStreamProvider::Watch() {
    bool none = false;
    {
        std::lock_guard lock(mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = clients.begin(); it != clients.end();) {
            xClient& client = it->second;
            unsigned char byte;
            for (unsigned n = 0; n < kDrainLimit && client.socket->readN(0, &byte, 1) > 0; ++n) client.last = now;
            if (now - client.last > std::chrono::seconds(1)) {
                Log::out(LogWarning, "uStreamProvider {} client dead {}", service_name, it->first);
                // Erasing yields the next entry, hence no increment in this branch.
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
        none = clients.empty();
    }
    if (none) Close();
}

// An error at one client does not keep the data from the others. The failing client stays
// subscribed until Watch misses its barks; without any clients the result is true.
bool uStreamProvider::Send(const void* data, unsigned length) {
    std::string errors;
    {
        std::lock_guard lock(mutex);
        for (auto& [key, client] : clients) {
            try {
                client.socket->write(0, data, length, 0);
            } catch (const Socket::Error& e) {
                errors += e.what();
            }
        }
    }
    if (!errors.empty()) Log::out(LogWarning, "uStreamProvider {} Send {}", service_name, errors);
    return errors.empty();
}

std::size_t uStreamProvider::Clients() const {
    std::lock_guard lock(mutex);
    return clients.size();
}

}  // namespace util
