// A second process for the toolkit's cross-process tests: opens, serves and
// checks sections, and reports what a fresh process sees.
#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <fmt/format.h>

#include "SectionPattern.h"
#include "qv/QVComObject.h"
#include "CGITWrapper.h"
#include "CQVLockedMemory.h"
#include "CQVNamedMemorySection.h"
#include "CQVToolkitDrv.h"
#include "QVToolkitPlatform.h"
#include "qvtest/process.h"

using namespace qvtk;
using namespace qvtk::testing;

namespace {

constexpr int kUsage = 2;
constexpr int kOpenFailed = 3;
constexpr int kMismatch = 4;
constexpr int kTimeout = 5;

bool WaitForFile(const std::string& path) {
    struct stat status;
    return qvtest::WaitFor([&] { return ::stat(path.c_str(), &status) == 0; }, std::chrono::seconds(20));
}

std::string Hex(HRESULT hr) { return fmt::format("0x{:08X}", static_cast<std::uint32_t>(hr)); }

long VmLckKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmLck:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A served section that outlives main: destroyed by the exit sequence,
// after or before the section server's exit hook depending on the order.
CQVNamedMemorySection g_StaticSection;

// The smallest component: enough for the interface table to hold a reference.
struct Probe : qv::IQVUnknown {
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (iid != qv::IID_IQVUnknown) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<qv::IQVUnknown*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++count; }
    std::uint32_t Release() override { return --count; }
    std::uint32_t count = 1;
};

// open NAME SIZE: check the creator's pattern, answer at kReplyOffset.
int OpenAndReply(const std::string& name, std::uint64_t size, const std::string& flag) {
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    if (HRESULT hr = section.Open(name, size, &data, true, nullptr); hr != S_OK) {
        std::printf("open %s\n", Hex(hr).c_str());
        return kOpenFailed;
    }
    if (std::uint64_t at = FirstPatternMismatch(data, size); at != size) {
        std::printf("mismatch at %llu\n", static_cast<unsigned long long>(at));
        return kMismatch;
    }
    std::memcpy(data + kReplyOffset, kReplyText, sizeof kReplyText);
    std::printf("ready\n");
    std::fflush(stdout);
    if (flag.empty()) return 0;

    // The creator has closed its side by now; our mapping must still hold
    // its bytes and ours.
    if (!WaitForFile(flag)) return kTimeout;
    if (FirstPatternMismatch(data, kReplyOffset) != kReplyOffset ||
        std::memcmp(data + kReplyOffset, kReplyText, sizeof kReplyText) != 0)
        return kMismatch;
    std::printf("still mapped\n");
    return 0;
}

// serve NAME SIZE FLAG: create and fill, wait for the flag, report the reply.
int Serve(const std::string& name, std::uint64_t size, const std::string& flag) {
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    if (HRESULT hr = section.Create(name, size, &data, false); hr != S_OK) {
        std::printf("create %s\n", Hex(hr).c_str());
        return kOpenFailed;
    }
    FillPattern(data, size);
    std::printf("ready\n");
    std::fflush(stdout);
    if (!WaitForFile(flag)) return kTimeout;
    const bool replied = std::memcmp(data + kReplyOffset, kReplyText, sizeof kReplyText) == 0;
    std::printf("%s\n", replied ? "reply seen" : "no reply");
    return replied ? 0 : kMismatch;
}

// What a process that has done nothing else gets from the counters.
int FreshIds() {
    Probe probe;
    CGITWrapper git;
    std::uint32_t first = 0, second = 0;
    git.CreateGITEntry(&probe, first);
    git.CreateGITEntry(&probe, second);
    std::printf("cookies %u %u\n", first, second);

    // A lock the system refuses must not use up an id.
    void* gone = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ::munmap(gone, 4096);
    std::uint64_t id = 0;
    std::printf("refused lock %s\n", Hex(QVToolkitDrv.qvtkt_lock_mem(gone, 4096, &id)).c_str());

    const long before = VmLckKiB();
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    const HRESULT created = section.Create(fmt::format("ids-{}", ::getpid()), 100u << 20, &data, true);
    const long locked = VmLckKiB();
    static std::uint8_t page[4096];
    QVToolkitDrv.qvtkt_lock_mem(page, sizeof page, &id);
    QVToolkitDrv.qvtkt_unlock_mem(id);
    section.Close();
    std::printf("create %s\nnext id %llu\nvmlck %ld %ld %ld\n", Hex(created).c_str(),
                static_cast<unsigned long long>(id), before, locked, VmLckKiB());
    return 0;
}

// Leaves sections and table entries alive and returns from main: the exit
// sequence must neither terminate nor touch freed memory.
int ExitWithLiveObjects() {
    std::uint8_t* data = nullptr;
    if (g_StaticSection.Create(fmt::format("static-{}", ::getpid()), 1 << 20, &data, true) != S_OK) return 1;
    static CQVNamedMemorySection local;
    if (local.Create(fmt::format("local-{}", ::getpid()), 1 << 20, &data, false) != S_OK) return 1;
    static auto* opened = new CQVNamedMemorySection;
    if (opened->Open(fmt::format("local-{}", ::getpid()), 1 << 20, &data, true, nullptr) != S_OK) return 1;
    static Probe probe;
    std::uint32_t cookie = 0;
    CGITWrapper().CreateGITEntry(&probe, cookie);
    std::printf("ready\n");
    return 0;
}

// A listener error ends the worker's loop: from then on nothing is served,
// new sections fail, and closing the old one is still safe.
int AcceptError(const std::string& name, const std::string& flag) {
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    if (section.Create(name, 1 << 20, &data, false) != S_OK) return kOpenFailed;

    rlimit original;
    ::getrlimit(RLIMIT_NOFILE, &original);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit exhausted = original;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &exhausted);
    std::printf("ready\n");
    std::fflush(stdout);
    const bool flagged = WaitForFile(flag);
    ::setrlimit(RLIMIT_NOFILE, &original);
    if (!flagged) return kTimeout;

    CQVNamedMemorySection later;
    std::printf("create after %s\n", Hex(later.Create(name + "-later", 1 << 20, &data, false)).c_str());
    CQVNamedMemorySection opener;
    std::printf("open after %s\n", Hex(opener.Open(name, 1 << 20, &data, true, nullptr)).c_str());
    std::printf("close %s\n", Hex(section.Close()).c_str());
    return 0;
}

// Without CAP_IPC_LOCK and with a lock limit of limit bytes, the search
// settles on the largest size it tries that still fits.
int LockLimit(std::uint32_t maximum, std::uint32_t minimum, rlim_t limit) {
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_MEMLOCK, &bound) != 0) return kUsage;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2];
    if (::syscall(SYS_capget, &header, caps) != 0) return kUsage;
    const std::uint32_t bit = 1u << (CAP_IPC_LOCK % 32);
    caps[CAP_IPC_LOCK / 32].effective &= ~bit;
    caps[CAP_IPC_LOCK / 32].permitted &= ~bit;
    caps[CAP_IPC_LOCK / 32].inheritable &= ~bit;
    if (::syscall(SYS_capset, &header, caps) != 0) return kUsage;

    const long before = VmLckKiB();
    qv::QVComObject<CQVLockedMemory>* object = nullptr;
    if (qv::QVComObject<CQVLockedMemory>::CreateInstance(&object) != S_OK) return kOpenFailed;
    IQVLockedMemory* memory = nullptr;
    object->QueryInterface(IQVLockedMemory::__uuid, reinterpret_cast<void**>(&memory));
    const HRESULT hr = memory->AllocateAndLockMemory(maximum, minimum);
    std::uint8_t* address = nullptr;
    std::uint32_t size = 0;
    memory->GetParameters(&address, &size);
    if (address != nullptr) std::memset(address, 1, size);
    std::printf("%s size %u vmlck %ld %ld\n", Hex(hr).c_str(), size, before, VmLckKiB());
    memory->Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    auto arg = [&](int i) { return std::string(argc > i ? argv[i] : ""); };
    auto size = [&](int i) { return std::strtoull(arg(i).c_str(), nullptr, 0); };
    if (mode == "open") return OpenAndReply(arg(2), size(3), arg(4));
    if (mode == "serve") return Serve(arg(2), size(3), arg(4));
    if (mode == "try-create") {
        CQVNamedMemorySection section;
        std::uint8_t* data = nullptr;
        std::printf("%s\n", Hex(section.Create(arg(2), size(3), &data, false)).c_str());
        return 0;
    }
    if (mode == "fresh-ids") return FreshIds();
    if (mode == "exit-live") return ExitWithLiveObjects();
    if (mode == "accept-error") return AcceptError(arg(2), arg(3));
    if (mode == "lock-limit")
        return LockLimit(static_cast<std::uint32_t>(size(2)), static_cast<std::uint32_t>(size(3)), size(4));
    std::fprintf(stderr, "usage: toolkit_peer open|serve|try-create|fresh-ids|exit-live|accept-error|lock-limit ...\n");
    return kUsage;
}
