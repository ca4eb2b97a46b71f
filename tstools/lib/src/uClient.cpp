// The property service's client: numbered calls and stream subscriptions.
#include "util/uClient.h"

#include <algorithm>
#include <chrono>

#include "util/Log.h"
#include "util/Pack.h"
#include "util/Panic.h"

namespace util {
namespace {

// CallFunction reserves this much before Recv, and uLink::Recv reads no more than the buffer's
// capacity, so this bounds the size of an answer.
constexpr std::size_t kDatagramBytes = 4096;
// uStreamProvider::Watch drops a client that was silent for over one second. Four barks fit into
// that time, so a single lost datagram does not end a stream.
constexpr auto kBarkPeriod = std::chrono::milliseconds(250);

}  // namespace

uClient::~uClient() { Close(); }

// The flag is set before the thread starts, because bark leaves its loop as soon as it reads
// false. When the link does not open, no thread is started.
bool uClient::Open(std::string_view url) {
    if (!link.Open(url)) return false;
    barking = true;
    bark_thread = std::thread([this] { bark(); });
    return true;
}

void uClient::Close() {
    {
        // Changed under the mutex so that bark cannot test the flag, miss the notification and
        // then sleep on. The lock ends before the join, as bark needs the mutex to wake up and
        // leave.
        std::lock_guard lock(mutex);
        barking = false;
    }
    bark_cv.notify_all();
    if (bark_thread.joinable()) bark_thread.join();
    link.Close();
}

// One call at a time: the mutex is held from numbering the request to checking its answer, and no
// bark goes out meanwhile. Failures leave through Panic::Fatal, so a returned answer is an object
// that carries this call's number.
nlohmann::json uClient::CallFunction(const std::string& name, nlohmann::json arguments, int tmo) {
    std::lock_guard lock(mutex);
    arguments["function"] = name;
    arguments["seqnb"] = next_seqnb;
    if (!link.IsOpen()) Panic::Fatal("uClient Send");
    // An answer that came after its call gave up would otherwise be taken
    // for this call's answer whenever the numbers agree.
    link.Drain();
    if (!link.Send(Pack(arguments))) Panic::Fatal("uClient Send");
    VBuff buffer;
    buffer.reserve(kDatagramBytes);
    if (!link.Recv(buffer, tmo)) Panic::Fatal("uClient Recv");
    nlohmann::json answer = Unpack(buffer);
    if (answer.is_object()) {
        const auto seqnb = answer.find("seqnb");
        if (seqnb != answer.end() && *seqnb == nlohmann::json(next_seqnb)) {
            // Advances only after a matching answer. A call that timed out leaves its number to
            // the next one, which is why the link is drained before sending.
            ++next_seqnb;
            return answer;
        }
    }
    Panic::Fatal("uClient seqnb");
}

bool uClient::Ping() {
    try {
        // The null value turns into an object once CallFunction stores the first member in it.
        CallFunction("$ping", nlohmann::json(), 2);
        return true;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<uStream> uClient::Subscribe(const std::string& service) {
    std::unique_ptr<Socket> socket;
    // Made before the call, since the request must name the port to which the server will send the
    // stream.
    Socket::make(socket, link.AddrOwn(), /*datagram=*/true, /*listen=*/true);
    if (!socket) {
        Log::out(LogError, "uClient failed to create local UDP port");
        return nullptr;
    }
    const nlohmann::json answer =
        CallFunction("$subscribe", {{"service", service}, {"client", socket->port_own(0)}}, 2);
    // The server leaves this member out when the service is unknown or takes no more clients.
    const auto server = answer.find("server");
    if (server == answer.end()) {
        Log::out(LogError, "uServer failed");
        return nullptr;
    }
    if (!server->is_number_unsigned() || server->get<std::uint64_t>() > 0xFFFF) {
        Log::out(LogError, "uClient failed to connect local UDP port");
        return nullptr;
    }
    const auto port = static_cast<std::uint16_t>(server->get<std::uint64_t>());
    const std::string host = link.AddrPeer();
    if (!socket->connect(host, std::to_string(port))) {
        Log::out(LogError, "uClient failed to connect local UDP port");
        return nullptr;
    }
    // The constructor registers the stream with this client, so the keep-alives start here.
    // Subscribe holds no lock of its own, because CallFunction and Add both take the mutex.
    auto stream = std::make_unique<uStream>(*this, std::move(socket));
    Log::out(LogInfo, "uClient stream subscribed to [{}:{}]", host, port);
    return stream;
}

void uClient::Add(uStream* stream) {
    std::lock_guard lock(mutex);
    streams.push_back(stream);
}

void uClient::Sub(uStream* stream) {
    std::lock_guard lock(mutex);
    if (auto it = std::find(streams.begin(), streams.end(), stream); it != streams.end()) streams.erase(it);
}

std::uint8_t uClient::NextSeqnb() const {
    std::lock_guard lock(mutex);
    return next_seqnb;
}

void uClient::bark() {
    std::unique_lock lock(mutex);
    while (barking) {
        bark_cv.wait_for(lock, kBarkPeriod, [this] { return !barking; });
        if (!barking) break;
        for (uStream* stream : streams) stream->Bark();
    }
}

// ---- uStream ----

uStream::uStream(uClient& owner, std::unique_ptr<Socket> s) : owner(owner), socket(std::move(s)) {
    // Comes after the socket is in place, since the bark thread may use the stream at once.
    owner.Add(this);
}

uStream::~uStream() {
    // Goes first: Sub waits for a running round of barks, and afterwards the bark thread no longer
    // knows this stream. The owner must therefore outlive its streams.
    owner.Sub(this);
    if (!socket) return;
    try {
        owner.CallFunction("$unsubscribe", {{"client", socket->port_own(0)}}, 2);
        Log::out(LogInfo, "uClient stream unsubscribed");
    } catch (const std::exception& e) {
        Log::out(LogWarning, "uClient stream failed to unsubscribe: {}", e.what());
    }
    socket.reset();
}

int uStream::Recv(void* buffer, unsigned length) {
    if (!socket) Panic::Fatal("Fatal error!");
    try {
        return socket->read(0, buffer, length, 0);
    } catch (const Socket::Error&) {
        // To the caller a failed read looks the same as one that brought no bytes.
        return 0;
    }
}

void uStream::Break() {
    if (socket) socket->cancel();
}

// The byte's value does not matter, as the provider only notes that something arrived. Errors end
// here because an exception leaving the bark thread would terminate the process.
void uStream::Bark() {
    static const unsigned char zero = 0;
    try {
        if (socket) socket->write(0, &zero, 1, 0);
    } catch (...) {
    }
}

}  // namespace util
