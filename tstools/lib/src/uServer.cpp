// The property service's server: named functions called over UDP datagrams.
#include "util/uServer.h"

#include <arpa/inet.h>

#include <chrono>
#include <stdexcept>

#include "util/Log.h"
#include "util/Pack.h"
#include "util/URL.h"

namespace util {
namespace {

// The largest request taken; a longer datagram is dropped unread.
constexpr std::size_t kDatagramBytes = 4096;

// A missing member or a bad value throws, and exec_function turns that into the "error" text of
// the answer. An unsigned value too large for 64 signed bits becomes negative in the conversion
// and is refused by the lower bound.
std::uint16_t PortMember(const nlohmann::json& request, const char* key) {
    const nlohmann::json& value = request.at(key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 0xFFFF)
        throw std::invalid_argument(std::string("\"") + key + "\" must be a port number (0-65535)");
    return static_cast<std::uint16_t>(value.get<std::int64_t>());
}

// "a.b.c.d" or "a.b.c.d/n".
bool ParseNet(std::string_view text, std::uint32_t& address, std::uint32_t& mask) {
    unsigned bits = 32;
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const std::string_view length = text.substr(slash + 1);
        // Two digits at most, so the sum below cannot overflow; 33 to 99 are refused after it.
        if (length.empty() || length.size() > 2) return false;
        bits = 0;
        for (char c : length) {
            if (c < '0' || c > '9') return false;
            bits = bits * 10 + static_cast<unsigned>(c - '0');
        }
        if (bits > 32) return false;
        text = text.substr(0, slash);
    }
    in_addr in{};
    if (::inet_pton(AF_INET, std::string(text).c_str(), &in) != 1) return false;
    // For "/8" the shift is 24 and the mask 0xFF000000. Length 0 is handled apart because shifting
    // a 32-bit value by 32 is undefined.
    mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
    // Kept in host byte order with the host bits cleared, which lets Trusted compare with a single
    // mask operation.
    address = ntohl(in.s_addr) & mask;
    return true;
}

}  // namespace

uServer::uServer() {
    // Null is enough: exec_function adds "seqnb" to it, and that makes the object the client waits
    // for.
    Register("$ping", [](nlohmann::json&) { return nlohmann::json(); });
    Register("$subscribe", [this](nlohmann::json& request) { return exec_subscribe(request); });
    Register("$unsubscribe", [this](nlohmann::json& request) { return exec_unsubscribe(request); });
}

uServer::~uServer() { Close(); }

// The first registration of a name wins. No lock is taken although the serving thread searches
// this map, so functions have to be registered before Open.
void uServer::Register(const std::string& name, Function function, bool changes_state) {
    if (functions.count(name) != 0) {
        Log::out(LogWarning, "uServer ignored duplicate function {}", name);
        return;
    }
    functions.emplace(name, Entry{std::move(function), changes_state});
}

void uServer::Register(uStreamProvider* provider) {
    if (!provider) return;
    if (find_provider(provider->service_name)) {
        Log::out(LogWarning, "uServer ignored duplicate service {}", provider->service_name);
        return;
    }
    // Only the pointer is kept. The provider must live until Close has joined both threads, which
    // walk this list without a lock.
    providers.push_back(provider);
}

uStreamProvider* uServer::find_provider(std::string_view name) const {
    for (uStreamProvider* provider : providers)
        if (provider->service_name == name) return provider;
    return nullptr;
}

// Everything in the URL is checked before the link opens, and the members change only after that,
// so a refused URL leaves the server as it was.
bool uServer::Open(std::string_view url) {
    const std::string text(url);
    URL parsed;
    parsed.Parse(text);
    std::vector<Net> nets;
    for (std::string_view list; parsed.Find("allow", list);) {
        for (bool more = true; more;) {
            const auto comma = list.find(',');
            // For "a,b" the first pass takes "a" and cuts the list to "b"; then no comma is found
            // and the rest is the last entry. A trailing comma leaves an empty entry, which
            // ParseNet refuses.
            const std::string_view entry = list.substr(0, comma);
            Net net{};
            if (!ParseNet(entry, net.address, net.mask)) {
                Log::out(LogError, "uServer invalid allow entry <{}>", entry);
                return false;
            }
            nets.push_back(net);
            more = comma != std::string_view::npos;
            if (more) list.remove_prefix(comma + 1);
        }
    }
    // A misspelt "allow" must not go unnoticed: it would leave the
    // server more closed than its user believes.
    if (std::string report; !parsed.CloseFind(&report)) {
        Log::out(LogError, "uServer{}", report);
        return false;
    }
    if (!link.Open(text)) return false;
    // Set before the threads start, since Trusted reads the list without a lock. The flag below
    // must also be true by then, or both loops would end at once.
    allowed = std::move(nets);
    serving = true;
    serve_thread = std::thread([this] { serve(); });
    watch_dog_thread = std::thread([this] { watch_dog(); });
    return true;
}

// Asks both threads to stop without waiting for them. The flag changes under the mutex so that
// watch_dog cannot miss the notification, and cancelling the link wakes a serve thread blocked in
// Recv.
void uServer::Break() {
    {
        std::lock_guard lock(watch_mutex);
        serving = false;
    }
    watch_cv.notify_all();
    link.Break();
}

void uServer::Close() {
    Break();
    if (watch_dog_thread.joinable()) watch_dog_thread.join();
    if (serve_thread.joinable()) serve_thread.join();
    // Only after the joins, because the serve thread uses the link until it ends.
    link.Close();
}

// Decides on functions that change state; others run for any sender. IPv4 loopback always passes,
// other IPv4 hosts need a match in the allow list, and a null or non-IPv4 address is refused.
bool uServer::Trusted(const sockaddr_storage* address) const {
    if (!address || address->ss_family != AF_INET) return false;
    const std::uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    if ((host >> 24) == 127) return true;
    for (const Net& net : allowed)
        if ((host & net.mask) == net.address) return true;
    return false;
}

// Exceptions from unpacking, or from a request without a function name, pass through to serve,
// which logs them and sends nothing back.
VBuff uServer::Answer(const VBuff& datagram, bool trusted) {
    const nlohmann::json request = Unpack(datagram);
    return Pack(exec_function(request, trusted));
}

nlohmann::json uServer::exec_function(const nlohmann::json& request, bool trusted) {
    nlohmann::json answer;
    // Rendering also refuses texts that are not UTF-8 before anything runs.
    const std::string shown = request.dump();
    Log::out(LogDebug, "uServer received <{}>", shown);
    const std::string& name = request.at("function").get_ref<const std::string&>();
    const auto entry = functions.find(name);
    if (entry == functions.end()) {
        answer["error"] = "unknown function";
    } else if (entry->second.changes_state && !trusted) {
        // The function is not called; the sender still gets an answer with its number and the
        // reason.
        Log::out(LogWarning, "uServer refused {} from {}", name, link.AddrPeer());
        answer["error"] = "access denied";
    } else {
        try {
            // A copy, because functions may alter their argument while "seqnb" is still to be read
            // from the request.
            nlohmann::json argument = request;
            answer = entry->second.function(argument);
        } catch (const std::exception& e) {
            answer = nlohmann::json();
            answer["error"] = e.what();
        }
    }
    const auto seqnb = request.find("seqnb");
    // Returned exactly as it came, or null when absent, so that the client can match it. A
    // function must give back an object or null: indexing another kind by name throws, and then no
    // answer is sent.
    answer["seqnb"] = seqnb != request.end() ? *seqnb : nlohmann::json();
    Log::out(LogDebug, "            sent <{}>", answer.dump());
    return answer;
}

nlohmann::json uServer::exec_subscribe(const nlohmann::json& request) {
    const std::string& service = request.at("service").get_ref<const std::string&>();
    const std::uint16_t client = PortMember(request, "client");
    // The address comes from the datagram's sender and the port from the request, since the stream
    // uses a different client socket than the calls. Unsubscribing builds the same key.
    const std::string key = link.AddrPeer() + ":" + std::to_string(client);
    nlohmann::json answer;
    uStreamProvider* provider = find_provider(service);
    if (!provider) {
        Log::out(LogWarning, "uServer service '{}' unknown [{}]", service, key);
        return answer;
    }
    // Asked first so that a refused client costs no socket. Subscribe checks again under its own
    // lock.
    if (!provider->Accepts(key)) {
        Log::out(LogWarning, "uStreamProvider {} full, refused [{}]", service, key);
        return answer;
    }
    std::unique_ptr<Socket> socket;
    Socket::make(socket, link.AddrOwn() + "," + key, /*datagram=*/true, /*listen=*/true);
    if (!socket) return answer;
    // Read now, as the next line gives the socket away.
    const std::uint16_t port = socket->port_own(0);
    if (provider->Subscribe(key, std::move(socket))) answer["server"] = port;
    return answer;
}

nlohmann::json uServer::exec_unsubscribe(const nlohmann::json& request) {
    const std::uint16_t client = PortMember(request, "client");
    const std::string key = link.AddrPeer() + ":" + std::to_string(client);
    // The request names no service, so each provider is asked; one that does not know the key
    // removes nothing.
    for (uStreamProvider* provider : providers) provider->Unsubscribe(key);
    return nlohmann::json();
}

// Requests are handled one after another on this thread, so a slow function delays those behind
// it. Exceptions are caught per datagram: one bad request costs its own answer, not the thread.
void uServer::serve() {
    Log::out(LogInfo, "uServer started");
    VBuff buffer;
    while (serving) {
        buffer.clear();
        buffer.reserve(kDatagramBytes);
        try {
            // Recv also returns false after Break has cancelled the socket; the loop condition
            // then ends the thread.
            if (!link.Recv(buffer, 0) || buffer.empty()) continue;
            link.SendAnswer(Answer(buffer, Trusted(link.Peer())));
        } catch (const Socket::Error& e) {
            Log::out(LogError, "uServer catched {}", e.what());
            // A socket that keeps failing must not turn this loop into a spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } catch (const std::exception& e) {
            Log::out(LogError, "uServer catched {}", e.what());
        } catch (...) {
            Log::out(LogError, "uServer catched an unknown exception");
        }
    }
    Log::out(LogInfo, "uServer finished");
}

void uServer::watch_dog() {
    std::unique_lock lock(watch_mutex);
    while (serving) {
        watch_cv.wait_for(lock, std::chrono::seconds(1), [this] { return !serving; });
        if (!serving) break;
        // Released while the providers work, so that Break can take the mutex without waiting for
        // them. The flag is tested again before each provider to keep shutdown short.
        lock.unlock();
        for (uStreamProvider* provider : providers) {
            if (!serving) break;
            provider->Watch();
        }
        lock.lock();
    }
}

}  // namespace util
