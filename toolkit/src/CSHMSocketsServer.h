// The process's section server: one worker thread that hands the memory
// files of the sections created here to other processes that ask by name.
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

struct event;
struct event_base;
struct evconnlistener;
struct sockaddr;

namespace qvtk {

// Serves, for each section created in this process, a local stream socket
// at the abstract address of the section's system name. A connection that
// sends the name and one NUL gets back one byte 0x41 with the memory file's
// descriptor as SCM_RIGHTS ancillary data, provided the peer runs with our
// effective uid or as root. The worker starts with the first section and is
// stopped by an exit hook, so an ordinary exit leaves no running thread
// behind; the server object itself is never destroyed.
class CSHMSocketsServer {
public:
    struct CEntry;

    CSHMSocketsServer();
    CSHMSocketsServer(const CSHMSocketsServer&) = delete;
    CSHMSocketsServer& operator=(const CSHMSocketsServer&) = delete;

    // Makes a memory file named systemName, sizes it to size bytes, seals it
    // against shrinking and starts serving it. Returns the descriptor, which
    // stays owned by the server (retire it, never close it), or -1 when the
    // name cannot be served (too long, holds a NUL, already served by this or
    // another process), the file cannot be made or sized, or the worker is
    // not running. A retired entry of the same name is waited for (bounded)
    // until the worker has let go of its address.
    int CreateSection(std::string_view systemName, std::uint64_t size);

    // Stops serving the entry that owns descriptor; the worker closes its
    // socket and descriptor on its next scan. Returns whether an entry held
    // the descriptor (after the server stopped, none does and the
    // descriptor is already closed).
    bool RetireSection(int descriptor);

    // Ends the worker and releases every entry; later calls of
    // CreateSection fail. Run by the exit hook; idempotent.
    void Shutdown();

private:
    struct CConnection;

    bool Forked() const;
    bool StartWorkerLocked();
    void ActivateScanLocked();
    bool HasRetiredLocked(std::string_view systemName) const;
    void ReleaseEventObjectsLocked(bool dropEntries);

    static void WorkerThread(CSHMSocketsServer* server);
    static void request_scan_cb(int fd, short what, void* arg);
    static void accept_conn_cb(evconnlistener* listener, int fd, sockaddr* address, int length,
                               void* arg);
    static void accept_error_cb(evconnlistener* listener, void* arg);
    static void read_cb(int fd, short what, void* arg);

    std::vector<std::unique_ptr<CEntry>> m_Entries;
    std::thread m_Worker;
    bool m_bWorkerStarted = false;  // guarded by m_Mutex
    std::atomic<int> m_WorkerPid{0};  // the process that owns m_Worker
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bLoopEnded{false};
    std::mutex m_Mutex;
    std::condition_variable m_EntriesChanged;
    std::atomic<event_base*> m_pLoop{nullptr};
    std::atomic<event*> m_pScanEvent{nullptr};
    // Connections waiting for their request; touched only by the worker.
    std::vector<CConnection*> m_Connections;
};

// The process-wide server, made when the toolkit is loaded.
extern CSHMSocketsServer& SHMServer;

}  // namespace qvtk
