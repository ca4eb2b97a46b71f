// The section server: entries, the libevent worker and its callbacks.
#include "CSHMSocketsServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <event2/event.h>
#include <event2/listener.h>
#include <event2/thread.h>

#include "SectionHandOver.h"
#include "CoInitializeExHolder.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {

enum EntryState : int {
    kNew = 0,      // socket listening, not yet handed to the loop
    kEnabled = 1,  // accepting on the loop
    kRetired = 2,  // no longer answered; dropped by the next scan
};

constexpr int kListenBacklog = 128;
constexpr timeval kScanPeriod{0, 100 * 1000};
// The worker publishes its loop within 1000 waits of 2 ms or is given up.
constexpr int kStartWaits = 1000;
constexpr long kStartWaitNanoseconds = 2 * 1000 * 1000;
// How long a new section waits for the worker to drop a retired entry of
// the same name, whose socket still holds the address.
constexpr auto kRetiredWait = std::chrono::seconds(2);

void SleepFully(long nanoseconds) {
    timespec remaining{0, nanoseconds};
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace

struct CSHMSocketsServer::CEntry {
    std::string name;
    evconnlistener* listener = nullptr;
    int listeningSocket = -1;  // owned until the worker wraps it in the listener
    int descriptor = -1;
    std::atomic<int> state{kNew};

    CEntry() = default;
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;
    ~CEntry() {
        if (listener != nullptr)
            ::evconnlistener_free(listener);  // closes the listening socket
        else if (listeningSocket >= 0)
            ::close(listeningSocket);
        if (descriptor >= 0) ::close(descriptor);
    }
};

struct CSHMSocketsServer::CConnection {
    CSHMSocketsServer* server;
    event* readEvent;
    int socket;
};

CSHMSocketsServer& SHMServer = *new CSHMSocketsServer;

CSHMSocketsServer::CSHMSocketsServer() = default;

bool CSHMSocketsServer::StartWorkerLocked() {
    // Other threads activate the scan event while the loop runs; the loop
    // has to be made with libevent's own locking in place.
    static std::once_flag threading;
    std::call_once(threading, [] { ::evthread_use_pthreads(); });

    // The worker takes no signals: daemons wait for theirs with sigwait, and
    // a signal handled here would only interrupt the loop.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        m_Worker = std::thread(&CSHMSocketsServer::WorkerThread, this);
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return false;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    m_bWorkerStarted = true;
    m_WorkerPid.store(::getpid());

    static std::once_flag hook;
    std::call_once(hook, [] { std::atexit([] { SHMServer.Shutdown(); }); });

    for (int i = 0; i < kStartWaits && m_pLoop.load() == nullptr && !m_bLoopEnded.load(); ++i)
        SleepFully(kStartWaitNanoseconds);
    return true;
}

bool CSHMSocketsServer::Forked() const {
    // A forked child has copies of the worker's thread object, loop and
    // locks, but no worker: touching them could wake the parent's loop or
    // wait for a lock the worker held at the fork and nobody here will ever
    // let go, this server's mutex included.
    const int owner = m_WorkerPid.load();
    return owner != 0 && owner != ::getpid();
}

void CSHMSocketsServer::ActivateScanLocked() {
    if (event* scan = m_pScanEvent.load()) ::event_active(scan, EV_TIMEOUT, 0);
}

bool CSHMSocketsServer::HasRetiredLocked(std::string_view systemName) const {
    for (const auto& entry : m_Entries)
        if (entry->state.load() == kRetired && entry->name == systemName) return true;
    return false;
}

int CSHMSocketsServer::CreateSection(std::string_view systemName, std::uint64_t size) {
    if (!handover::IsServableName(systemName) || size > static_cast<std::uint64_t>(INT64_MAX))
        return -1;
    try {
        if (Forked()) return -1;
        std::unique_lock lock(m_Mutex);
        if (m_bStop.load()) return -1;
        if (!m_bWorkerStarted && !StartWorkerLocked()) return -1;
        if (m_pLoop.load() == nullptr) return -1;

        // The retired entry's socket still owns the address until the worker
        // drops it; binding now would fail for no reason the caller made.
        if (HasRetiredLocked(systemName)) {
            ActivateScanLocked();
            const bool dropped = m_EntriesChanged.wait_for(lock, kRetiredWait, [&] {
                return !HasRetiredLocked(systemName) || m_pLoop.load() == nullptr;
            });
            if (!dropped || m_pLoop.load() == nullptr) return -1;
        }

        auto entry = std::make_unique<CEntry>();
        entry->name.assign(systemName);
        entry->descriptor = ::memfd_create(entry->name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (entry->descriptor < 0) return -1;
        // Sealed before anyone can be handed the file: a peer that shrank it
        // would turn our own accesses into SIGBUS.
        if (::ftruncate(entry->descriptor, static_cast<off_t>(size)) != 0 ||
            ::fcntl(entry->descriptor, F_ADD_SEALS, F_SEAL_SHRINK) != 0)
            return -1;

        entry->listeningSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (entry->listeningSocket < 0) return -1;
        const sockaddr_un address = handover::MakeAddress(systemName);
        if (::bind(entry->listeningSocket, reinterpret_cast<const sockaddr*>(&address),
                   handover::kAddressLength) != 0 ||
            ::listen(entry->listeningSocket, kListenBacklog) != 0)
            return -1;

        const int descriptor = entry->descriptor;
        m_Entries.push_back(std::move(entry));
        ActivateScanLocked();
        return descriptor;
    } catch (...) {
        return -1;
    }
}

bool CSHMSocketsServer::RetireSection(int descriptor) {
    if (descriptor < 0 || Forked()) return false;
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if ((*it)->descriptor != descriptor) continue;
        if (m_pScanEvent.load() != nullptr) {
            (*it)->state.store(kRetired);
            ActivateScanLocked();
        } else {
            // No loop any more: the worker has let go of every listener, so
            // the entry can go here.
            m_Entries.erase(it);
        }
        return true;
    }
    return false;
}

void CSHMSocketsServer::Shutdown() {
    if (Forked()) return;
    std::thread worker;
    {
        std::lock_guard lock(m_Mutex);
        if (m_bStop.exchange(true)) return;
        ActivateScanLocked();
        worker = std::move(m_Worker);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(m_Mutex);
    if (m_pLoop.load() == nullptr) m_Entries.clear();
    m_EntriesChanged.notify_all();
}

void CSHMSocketsServer::ReleaseEventObjectsLocked(bool dropEntries) {
    for (CConnection* connection : m_Connections) {
        ::event_free(connection->readEvent);
        ::close(connection->socket);
        delete connection;
    }
    m_Connections.clear();

    if (dropEntries) {
        m_Entries.clear();
    } else {
        // The loop ended on an error: nothing is served from now on, but the
        // sections still own their descriptors until they retire them.
        std::erase_if(m_Entries, [](const auto& entry) { return entry->state.load() == kRetired; });
        for (auto& entry : m_Entries) {
            if (entry->listener != nullptr) ::evconnlistener_free(entry->listener);
            entry->listener = nullptr;
            if (entry->listeningSocket >= 0) ::close(entry->listeningSocket);
            entry->listeningSocket = -1;
        }
    }
    if (event* scan = m_pScanEvent.exchange(nullptr)) ::event_free(scan);
}

void CSHMSocketsServer::WorkerThread(CSHMSocketsServer* server) {
    CoInitializeExHolder holder(qv::CoInitializeExHolder::thread_pri_normal, 0);

    event_base* loop = ::event_base_new();
    event* scan = loop != nullptr ? ::event_new(loop, -1, EV_PERSIST, request_scan_cb, server) : nullptr;
    if (scan == nullptr || ::event_add(scan, &kScanPeriod) != 0) {
        if (scan != nullptr) ::event_free(scan);
        if (loop != nullptr) ::event_base_free(loop);
        server->m_bLoopEnded.store(true);
        return;
    }
    server->m_pScanEvent.store(scan);
    server->m_pLoop.store(loop);

    ::event_base_dispatch(loop);

    {
        std::lock_guard lock(server->m_Mutex);
        server->ReleaseEventObjectsLocked(server->m_bStop.load());
        server->m_pLoop.store(nullptr);
        server->m_bLoopEnded.store(true);
    }
    server->m_EntriesChanged.notify_all();
    ::event_base_free(loop);
}

void CSHMSocketsServer::request_scan_cb(int, short, void* arg) {
    auto* server = static_cast<CSHMSocketsServer*>(arg);
    event_base* loop = server->m_pLoop.load();
    bool dropped = false;
    {
        std::lock_guard lock(server->m_Mutex);
        if (server->m_bStop.load()) {
            // The worker releases everything once the loop has returned.
            ::event_base_loopexit(loop, nullptr);
            return;
        }
        auto& entries = server->m_Entries;
        for (std::size_t i = 0; i < entries.size();) {
            CEntry& entry = *entries[i];
            const int state = entry.state.load();
            if (state == kRetired) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                continue;
            }
            if (state == kNew) {
                // Already listening, so backlog 0; a failure here is retried
                // on the next scan while clients wait in the backlog.
                evconnlistener* listener =
                    ::evconnlistener_new(loop, accept_conn_cb, server,
                                         LEV_OPT_CLOSE_ON_FREE | LEV_OPT_CLOSE_ON_EXEC, 0,
                                         entry.listeningSocket);
                if (listener != nullptr) {
                    ::evconnlistener_set_error_cb(listener, accept_error_cb);
                    entry.listener = listener;
                    entry.listeningSocket = -1;
                    entry.state.store(kEnabled);
                }
            }
            ++i;
        }
    }
    if (dropped) server->m_EntriesChanged.notify_all();
}

void CSHMSocketsServer::accept_conn_cb(evconnlistener* listener, int fd, sockaddr*, int, void* arg) {
    auto* server = static_cast<CSHMSocketsServer*>(arg);
    if (!handover::IsTrustedPeer(fd)) {
        ::close(fd);
        return;
    }
    auto* connection = new (std::nothrow) CConnection{server, nullptr, fd};
    if (connection == nullptr) {
        ::close(fd);
        return;
    }
    connection->readEvent = ::event_new(::evconnlistener_get_base(listener), fd, EV_READ, read_cb, connection);
    const timeval bound{handover::kServerReadTimeoutSeconds, 0};
    bool tracked = false;
    if (connection->readEvent != nullptr) {
        try {
            server->m_Connections.push_back(connection);
            tracked = true;
        } catch (...) {
        }
    }
    if (!tracked || ::event_add(connection->readEvent, &bound) != 0) {
        if (tracked) server->m_Connections.pop_back();
        if (connection->readEvent != nullptr) ::event_free(connection->readEvent);
        ::close(fd);
        delete connection;
    }
}

void CSHMSocketsServer::accept_error_cb(evconnlistener* listener, void*) {
    const char* reason = ::strerrordesc_np(EVUTIL_SOCKET_ERROR());
    char text[160];
    std::snprintf(text, sizeof text, "Section server stopped: accept failed: %s\n",
                  reason != nullptr ? reason : "unknown error");
    QVOutputDebugString(text);
    ::event_base_loopexit(::evconnlistener_get_base(listener), nullptr);
}

void CSHMSocketsServer::read_cb(int fd, short what, void* arg) {
    auto* connection = static_cast<CConnection*>(arg);
    CSHMSocketsServer* server = connection->server;

    if ((what & EV_READ) != 0) {
        // One request per connection, read once; a longer one is cut and so
        // names nothing that is served.
        char request[1024] = {};
        ssize_t length;
        do {
            length = ::recv(fd, request, sizeof request - 1, MSG_DONTWAIT);
        } while (length < 0 && errno == EINTR);
        if (length > 0) {
            const std::string_view name(request, ::strnlen(request, sizeof request - 1));
            std::lock_guard lock(server->m_Mutex);
            for (const auto& entry : server->m_Entries) {
                // A retired section is gone for new openers, even before the
                // worker has dropped its entry.
                if (entry->name != name || entry->state.load() == kRetired) continue;
                if (entry->descriptor >= 0) handover::SendDescriptor(fd, entry->descriptor);
                break;
            }
        }
    }
    // Answered, refused or timed out: the connection is done either way.
    std::erase(server->m_Connections, connection);
    ::event_free(connection->readEvent);
    ::close(fd);
    delete connection;
}

}  // namespace qvtk
