// The property service's server: named functions called over UDP datagrams.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/VBuff.h"
#include "util/uLink.h"
#include "util/uStreamProvider.h"

namespace util {

// Receives one request per datagram, a CBOR map {"function": text,
// "seqnb": n, arguments...}, calls the function and answers the sender with
// the members of its result, "seqnb" copied from the request and "error"
// when the call failed. Datagrams that do not decode, requests without a
// text "function", and results that are neither an object nor null get no
// answer. Built in: "$ping", "$subscribe" {service, client} -> {server},
// "$unsubscribe" {client}.
//
// A function registered as changing state is answered "access denied"
// unless the sender is on the loopback network or matches an entry of the
// link URL's "allow" parameter (comma-separated IPv4 addresses, each with
// an optional "/prefix length").
//
// Functions and providers are registered before Open and run on the
// receiving thread, one request at a time. Break and Close may be called
// from any other thread.
class uServer {
public:
    using Function = std::function<nlohmann::json(nlohmann::json& request)>;

    uServer();
    ~uServer();
    uServer(const uServer&) = delete;
    uServer& operator=(const uServer&) = delete;

    // Adds a function; a name already taken keeps its first function and
    // logs "uServer ignored duplicate function <name>". `changes_state`
    // limits the callers as described above.
    void Register(const std::string& name, Function function, bool changes_state = false);
    // Adds a provider (not owned); a name already taken is ignored and
    // logged "uServer ignored duplicate service <name>".
    void Register(uStreamProvider* provider);
    uStreamProvider* find_provider(std::string_view name) const;

    // Opens the link on `url` ("[udp:]address[?allow=...]") and starts the
    // receiving and watch-dog threads. False when the link does not open or
    // the URL carries a bad "allow" entry or a parameter nobody reads.
    // Throws Panic "uLink::Open" when already open.
    bool Open(std::string_view url);
    // Asks both threads to end and wakes the receiving one.
    void Break();
    // Break, then joins both threads and closes the link. Idempotent.
    void Close();

    // Decodes one request, runs it and encodes the answer. `trusted`: the
    // sender may change state. Throws (Panic or the JSON library's errors)
    // for a request that gets no answer; the receiving thread logs it.
    VBuff Answer(const VBuff& datagram, bool trusted);
    // The answer to one decoded request (see above); throws the JSON
    // library's errors for the requests that get no answer.
    nlohmann::json exec_function(const nlohmann::json& request, bool trusted);

    // True when `address` may call functions that change state.
    bool Trusted(const sockaddr_storage* address) const;
    std::uint16_t Port() const { return link.PortOwn(); }

private:
    struct Entry {
        Function function;
        bool changes_state = false;
    };
    struct Net {
        std::uint32_t address;  // host byte order
        std::uint32_t mask;
    };

    nlohmann::json exec_subscribe(const nlohmann::json& request);
    nlohmann::json exec_unsubscribe(const nlohmann::json& request);
    void serve();
    void watch_dog();

    uLink link;
    std::atomic<bool> serving{false};
    std::thread serve_thread;
    std::thread watch_dog_thread;
    std::mutex watch_mutex;
    std::condition_variable watch_cv;
    std::map<std::string, Entry, std::less<>> functions;
    std::vector<uStreamProvider*> providers;
    std::vector<Net> allowed;
};

}  // namespace util
