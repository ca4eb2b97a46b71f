// The processors a process may use: its affinity mask within its cgroup's
// CPU quota. A machine's processor count says nothing of a process pinned
// with taskset or of a container held to two processors; pools sized by it
// put many threads on few processors.
#include "qv_cpu_features/qv_cpu_type.h"

#include <sched.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

namespace QuovantSoftware::cpu {

namespace {

// "<quota> <period>" in microseconds, or "max <period>": the processors the
// quota amounts to, rounded up, or 0 for no quota (also for anything that does
// not read as the kernel writes it).
uint32_t quota_processors(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return 0;
    std::string line;
    if (!std::getline(in, line))
        return 0;
    std::istringstream words(line);
    std::string quota, period, rest;
    if (!(words >> quota >> period) || (words >> rest))
        return 0;
    if (quota == "max")
        return 0;
    auto number = [](const std::string& text, uint64_t& value) {
        const char* end = text.data() + text.size();
        const auto [p, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && p == end;
    };
    uint64_t q = 0, p = 0;
    if (!number(quota, q) || !number(period, p) || q == 0 || p == 0)
        return 0;
    const uint64_t n = (q + p - 1) / p;
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The unified hierarchy's entry of /proc/self/cgroup ("0::/path"), or an
// empty view when there is none.
std::string_view unified_path(std::string_view text)
{
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.substr(0, 3) == "0::" && line.size() > 3 && line[3] == '/')
            return line.substr(3);
    }
    return {};
}

} // namespace

uint32_t usable_processors_from(uint32_t affinityCount, const std::string& cgroupRoot, std::string_view procSelfCgroup)
{
    uint32_t n = affinityCount == 0 ? 1 : affinityCount;
    std::string_view path = unified_path(procSelfCgroup);
    if (path.empty())
        return n;
    // A parent's quota holds for every cgroup under it: the tightest counts.
    for (;;) {
        std::string dir = cgroupRoot;
        if (path != "/")
            dir.append(path);
        const uint32_t q = quota_processors(dir + "/cpu.max");
        if (q != 0 && q < n)
            n = q;
        if (path == "/")
            break;
        const size_t slash = path.find_last_of('/');
        path = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    }
    return n;
}

uint32_t affinity_processor_count()
{
    // A set of the default size cannot hold the mask of a machine with more
    // processors than it has bits: grow it until the system takes it.
    for (size_t cpus = CPU_SETSIZE; cpus <= (size_t{1} << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr)
            return 0;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        if (sched_getaffinity(0, bytes, set) == 0) {
            const int count = CPU_COUNT_S(bytes, set);
            CPU_FREE(set);
            return count > 0 ? static_cast<uint32_t>(count) : 0;
        }
        const int error = errno;
        CPU_FREE(set);
        if (error != EINVAL)
            return 0;
    }
    return 0;
}

} // namespace QuovantSoftware::cpu

uint32_t qvGetNumberOfUsableProcessors()
{
    using namespace QuovantSoftware::cpu;
    uint32_t affinity = affinity_processor_count();
    if (affinity == 0)
        affinity = qvGetNumberOfProcessors();
    std::string text;
    if (std::ifstream in("/proc/self/cgroup"); in) {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    return usable_processors_from(affinity, "/sys/fs/cgroup", text);
}
