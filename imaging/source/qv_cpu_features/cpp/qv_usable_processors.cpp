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

// The whole of text as one decimal number, sign included.
template <class Number>
bool whole_number(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

// The first line of a file split into its words; false when the file cannot
// be read or does not hold exactly `count` words on that line.
bool read_words(const std::string& path, std::string* words, size_t count)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    std::istringstream split(line);
    for (size_t i = 0; i < count; ++i)
        if (!(split >> words[i]))
            return false;
    std::string rest;
    return !(split >> rest);
}

// Time per period, as processors rounded up; 0 for no quota.
uint32_t processors_of(uint64_t quota, uint64_t period)
{
    if (quota == 0 || period == 0)
        return 0;
    const uint64_t n = quota / period + (quota % period != 0);
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The unified hierarchy's cpu.max: "<quota> <period>" in microseconds, or
// "max <period>". 0 for no quota, also for anything that does not read as the
// kernel writes it.
uint32_t unified_quota(const std::string& dir)
{
    std::string words[2];
    if (!read_words(dir + "/cpu.max", words, 2) || words[0] == "max")
        return 0;
    uint64_t quota = 0, period = 0;
    if (!whole_number(words[0], quota) || !whole_number(words[1], period))
        return 0;
    return processors_of(quota, period);
}

// The cpu controller's pair of files under the first hierarchy: a quota of -1
// is none.
uint32_t cfs_quota(const std::string& dir)
{
    std::string quotaText, periodText;
    if (!read_words(dir + "/cpu.cfs_quota_us", &quotaText, 1) ||
        !read_words(dir + "/cpu.cfs_period_us", &periodText, 1))
        return 0;
    int64_t quota = 0;
    uint64_t period = 0;
    if (!whole_number(quotaText, quota) || !whole_number(periodText, period) || quota <= 0)
        return 0;
    return processors_of(uint64_t(quota), period);
}

// A parent's quota holds for every cgroup under it: the tightest of the
// cgroup at path (under mount) and of its ancestors, 0 for none.
template <class Quota>
uint32_t tightest_quota(const std::string& mount, std::string_view path, Quota quota)
{
    uint32_t n = 0;
    for (;;) {
        std::string dir = mount;
        if (path != "/")
            dir.append(path);
        const uint32_t q = quota(dir);
        if (q != 0 && (n == 0 || q < n))
            n = q;
        if (path == "/")
            return n;
        const size_t slash = path.find_last_of('/');
        path = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    }
}

bool lists_cpu(std::string_view controllers)
{
    while (!controllers.empty()) {
        const size_t comma = controllers.find(',');
        if (controllers.substr(0, comma) == "cpu")
            return true;
        controllers = comma == std::string_view::npos ? std::string_view() : controllers.substr(comma + 1);
    }
    return false;
}

} // namespace

uint32_t usable_processors_from(uint32_t affinityCount, const std::string& cgroupRoot, std::string_view procSelfCgroup)
{
    uint32_t n = affinityCount == 0 ? 1 : affinityCount;
    auto lower = [&n](uint32_t quota) {
        if (quota != 0 && quota < n)
            n = quota;
    };
    // Lines "<id>:<controllers>:<path>": id 0 with no controllers is the
    // unified hierarchy, mounted at the root; a first-hierarchy line naming
    // the cpu controller has its own mount below the root, named after the
    // controllers it carries.
    std::string_view text = procSelfCgroup;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        // A cgroup outside the namespace's root shows as "/../..": none of
        // the mount's folders is it or its ancestor.
        if (path.empty() || path[0] != '/' || path.find("/..") != std::string_view::npos)
            continue;
        if (line.substr(0, first) == "0" && controllers.empty())
            lower(tightest_quota(cgroupRoot, path, unified_quota));
        else if (lists_cpu(controllers))
            lower(tightest_quota(cgroupRoot + "/" + std::string(controllers), path, cfs_quota));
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
