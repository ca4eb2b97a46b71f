// Identifiers, clocks, host and process information, memory and disk
// figures, pages, diagnostics and the do-nothing entry points.
#include "QVToolkitPlatform.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <fmt/format.h>

namespace qvtk {

namespace {

// 1601-01-01 to 1970-01-01 in 100-ns units.
constexpr std::uint64_t kEpochDifference100ns = 116444736000000000ull;

// The common base of both monotonic counters. The steady clock is not moved by changes of the wall
// clock, so a later reading is never smaller than an earlier one. The callers divide and drop the
// remainder: 1999999 ns reads as 19999 units of 100 ns and as 1 ms.
std::uint64_t SteadyNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Whole contents of a small /proc file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char piece[512];
    for (;;) {
        // The file is read until a read returns 0, because /proc files are generated on demand and
        // report no useful size beforehand.
        const ssize_t n = ::read(fd, piece, sizeof piece - 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            // Pieces read before the error stay in contents, so a caller must not use the text
            // after false.
            return false;
        }
        if (n == 0) break;
        // read does not terminate the piece, so n bounds the scan; a piece is taken only up to its
        // first NUL.
        contents.append(piece, ::strnlen(piece, static_cast<std::size_t>(n)));
    }
    ::close(fd);
    return true;
}

// Accepts only text that is a decimal number from end to end: no sign, no blanks, nothing beyond
// 64 bits. On false, value may still have changed: "12ab" stores 12 and returns false, since the
// parse stopped before the end.
bool ParseDecimal(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

qv::GUID QVCreateGuid() {
    uuid_t bytes;
    ::uuid_generate(bytes);
    // libuuid's bytes taken as the GUID's memory image, as the runtime does
    // for its own new identifiers.
    qv::GUID guid;
    static_assert(sizeof guid == sizeof bytes);
    std::memcpy(&guid, bytes, sizeof guid);
    return guid;
}

std::uint64_t GetQTime() {
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Both terms are in 100-ns units: one second after the start of 1970 gives 10000000 plus the
    // epoch difference. This is wall time and can step backwards, so it does not suit measuring
    // intervals.
    return static_cast<std::uint64_t>(since1970.count()) / 100 + kEpochDifference100ns;
}

std::uint64_t GetPerformanceCounterIn100ns() { return SteadyNanoseconds() / 100; }

std::uint64_t GetPerformanceCounterInMS() { return SteadyNanoseconds() / 1000000; }

qv::QVBSTR QVGetComputerName() {
    char name[257] = {};
    // The array has one byte more than gethostname may fill, and it starts zeroed, so a name that
    // fills all 256 bytes is still terminated.
    if (::gethostname(name, 256) != 0) return nullptr;
    std::string text(name, ::strnlen(name, 256));
    text += "-Linux";
    return UTF8toQVComBSTR(text);
}

std::string GetComputerNameForResourceHolder() {
    qv::QVBSTR name = QVGetComputerName();
    std::string text = "[\\\\";
    // For a host named alpha the result is "[\\alpha-Linux] "; when the name cannot be read, the
    // brackets and backslashes remain with nothing between them.
    text += QVBSTRtoUTF8(name);
    qv::QVSysFreeString(name);
    text += "] ";
    return text;
}

std::uint32_t QVGetCurrentProcessID() { return static_cast<std::uint32_t>(::getpid()); }

std::string QVGetCurrentProcessPath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    // A full buffer may be a cut path; a cut path names some other file.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(n));
}

std::uint64_t QVGetProcessCreationTime(std::uint32_t pid) {
    std::string line;
    if (!ReadWholeFile(fmt::format("/proc/{}/stat", pid), line)) return 0;

    // "pid (name) state ppid ...": the name may hold blanks and parentheses,
    // so it runs to the last ')'; field 3 onwards follow it one blank apart.
    std::string_view rest(line);
    // find_first_not_of gives npos for a blank or empty line; the min turns that into removing
    // everything, where removing npos characters would be undefined.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const std::size_t open = rest.find(" (");
    const std::size_t close = rest.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return 0;
    rest.remove_prefix(close + 1);

    constexpr int kStartTimeField = 22;
    // The name just skipped is field 2. Each pass drops one blank and reads one field, so the
    // first pass sees field 3, the state, and the twentieth sees field 22. A line that ends sooner
    // falls out of the loop and gives 0.
    int field = 2;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (++field == kStartTimeField) {
            std::uint64_t ticks = 0;
            return ParseDecimal(rest.substr(0, end), ticks) ? ticks : 0;
        }
        rest.remove_prefix(end);
    }
    return 0;
}

std::uint64_t QVGetProcessCreationTime() { return QVGetProcessCreationTime(QVGetCurrentProcessID()); }

std::int32_t QVFillProcessesList(std::vector<CProcessInfoEntry>& list) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return 0;
    while (const dirent* entry = ::readdir(proc)) {
        std::uint64_t pid = 0;
        // Drops entries that are not processes, such as "self" or "meminfo", along with "." and
        // "..".
        if (!ParseDecimal(entry->d_name, pid) || pid > UINT32_MAX) continue;
        if (entry->d_type != DT_DIR) {
            struct stat status;
            // Some file systems report no entry type; only then is the entry looked up by fstatat.
            // An entry of a known type other than directory is skipped without that call.
            if (entry->d_type != DT_UNKNOWN || ::fstatat(::dirfd(proc), entry->d_name, &status, 0) != 0 ||
                !S_ISDIR(status.st_mode))
                continue;
        }
        const auto id = static_cast<std::uint32_t>(pid);
        // A process may end between the listing and this read; its start time then comes back as 0
        // and it is left out. The start time also tells apart two processes that used the same id
        // one after the other.
        if (const std::uint64_t started = QVGetProcessCreationTime(id); started != 0)
            list.push_back({id, started});
    }
    ::closedir(proc);
    return 1;
}

std::uint64_t QVGetAvailableRAM() {
    struct sysinfo info;
    return ::sysinfo(&info) == 0 ? info.freeram : 0;
}

std::uint64_t QVGetAvailableVirtualMemory() {
    struct sysinfo info;
    return ::sysinfo(&info) == 0 ? info.freeswap : 0;
}

std::int32_t QVGetMemoryStatus(CMemoryStatus* status) {
    if (status == nullptr) return 0;
    *status = {};
    struct sysinfo info;
    rlimit addressSpace;
    // Both queries come before the first field is filled, so a failure of either leaves the whole
    // structure zeroed rather than half filled.
    if (::sysinfo(&info) != 0 || ::getrlimit(RLIMIT_AS, &addressSpace) != 0) return 0;
    // Widening before the addition keeps the sum from wrapping where unsigned long has 32 bits.
    status->TotalPhysical = std::uint64_t{info.totalram} + info.totalhigh;
    status->FreePhysical = std::uint64_t{info.freeram} + info.freehigh;
    status->TotalSwap = info.totalswap;
    status->FreeSwap = info.freeswap;
    status->AddressSpaceHardLimit = addressSpace.rlim_max;
    status->AddressSpaceSoftLimit = addressSpace.rlim_cur;
    return 1;
}

HRESULT QVGetDiskFreeSpace(const std::string& path, std::uint64_t& available, std::uint64_t& capacity) {
    available = 0;
    capacity = 0;
    struct statvfs figures;
    if (::statvfs(path.c_str(), &figures) != 0) return E_FAIL;
    // Both block counts are in units of f_frsize, not f_bsize: 1000 blocks of 4096 give 4096000
    // bytes. f_bavail leaves out blocks reserved for privileged users, so capacity minus available
    // can exceed the space in use.
    available = std::uint64_t{figures.f_bavail} * figures.f_frsize;
    capacity = std::uint64_t{figures.f_blocks} * figures.f_frsize;
    return S_OK;
}

std::size_t QVGetPageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void* QVAllockPages(std::size_t size) {
    // MAP_POPULATE brings the pages in during the call instead of at first touch. MAP_SHARED makes
    // a child after fork see the same memory, not a copy. A size of 0 is refused by mmap and gives
    // null.
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

// The size is not remembered anywhere, so the caller passes the one it allocated with; a smaller
// one can leave the tail mapped.
int QVFreePages(void* address, std::size_t size) { return ::munmap(address, size); }

void QVOutputDebugString(const char* text) {
    if (text != nullptr) std::fputs(text, stderr);
}

void LogEventInformation(const char*) {}
void LogEventWarning(const char*) {}
void LogEventError(const char*) {}

std::uint32_t GetPhDrivesMaskFromRootDir(const char*) { return 0; }

HRESULT DllRegisterTLB() { return S_OK; }

HRESULT DllUnregisterTLB() { return S_OK; }

HRESULT QVCoCreateInstanceLocal(const qv::CLSID&, qv::IQVUnknown*, const qv::IID&, void**) { return E_NOTIMPL; }

HRESULT QVCoCreateInstanceRemote(const char*, const qv::CLSID&, qv::IQVUnknown*, const qv::IID&, void**) {
    return E_NOTIMPL;
}

}  // namespace qvtk
