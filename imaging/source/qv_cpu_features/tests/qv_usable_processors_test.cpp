// The processors a process may use: the affinity mask against the kernel's
// own account of it, and the cgroup quota read from fake cgroup trees, never
// from the host's.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/codec_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using QuovantSoftware::cpu::usable_processors_from;

// The processors of "Cpus_allowed_list" in /proc/self/status ("0-3,8,10-11"):
// the kernel's text, read apart from the system call the code makes.
uint32_t allowed_by_proc_status()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Cpus_allowed_list:", 0) != 0)
            continue;
        std::istringstream ranges(line.substr(line.find(':') + 1));
        uint32_t n = 0;
        for (std::string range; std::getline(ranges, range, ',');) {
            const size_t dash = range.find('-');
            const unsigned long first = std::stoul(range.substr(0, dash));
            const unsigned long last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
            n += uint32_t(last - first + 1);
        }
        return n;
    }
    return 0;
}

class FakeCgroupTree : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()) << "no temporary folder"; }
    void Folder(const std::string& path) { std::filesystem::create_directories(m_dir.path() / path.substr(1)); }
    // Writes text as the cpu.max of the cgroup at path ("/" the root).
    void Quota(const std::string& path, const std::string& text) { Write(path, "cpu.max", text); }
    // The first hierarchy's pair of files, in the folder of its mount.
    void CfsQuota(const std::string& mount, const std::string& path, const std::string& quota,
                  const std::string& period)
    {
        Write("/" + mount + (path == "/" ? "" : path), "cpu.cfs_quota_us", quota);
        Write("/" + mount + (path == "/" ? "" : path), "cpu.cfs_period_us", period);
    }
    void Write(const std::string& path, const char* name, const std::string& text)
    {
        const std::filesystem::path dir = m_dir.path() / path.substr(1);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name) << text;
    }
    uint32_t Usable(uint32_t affinity, const std::string& cgroupText) const
    {
        return usable_processors_from(affinity, m_dir.path().string(), cgroupText);
    }

    std::filesystem::path Root() const { return m_dir.path(); }

private:
    qvts::TempDir m_dir;
};

TEST_F(FakeCgroupTree, QuotaOfTheOwnCgroup)
{
    struct Case {
        const char* cpuMax;
        uint32_t affinity;
        uint32_t expected;
    };
    const Case cases[] = {
        {"max 100000\n", 8, 8},       // no quota
        {"150000 100000\n", 8, 2},    // one and a half processors' time: two workers
        {"200000 100000\n", 8, 2},    // exactly two
        {"50000 100000\n", 8, 1},     // below one period
        {"1000 100000\n", 8, 1},
        {"1600000 100000\n", 4, 4},   // a quota beyond the mask leaves the mask
        {"150000 100000", 8, 2},      // without the newline
        {"max 100000\n", 0, 1},       // a mask that cannot be told still gives one
    };
    for (const Case& c : cases) {
        Quota("/svc/codec", c.cpuMax);
        EXPECT_EQ(Usable(c.affinity, "0::/svc/codec\n"), c.expected) << "cpu.max '" << c.cpuMax << "'";
    }
}

TEST_F(FakeCgroupTree, MalformedFilesLeaveTheAffinity)
{
    const char* files[] = {
        "",                      // empty
        "abc def\n",             // no numbers
        "150000\n",              // no period
        "150000 100000 7\n",     // a field too many
        "-150000 100000\n",      // negative
        "150000 0\n",            // no period length
        "0 100000\n",            // no time at all is no quota the kernel writes
        "15x000 100000\n",       // a number with junk in it
        "150000 1000000000000000000000\n",  // out of range
    };
    for (const char* text : files) {
        Quota("/svc", text);
        EXPECT_EQ(Usable(6, "0::/svc\n"), 6u) << "cpu.max '" << text << "'";
    }
}

TEST_F(FakeCgroupTree, MissingFileOrEntryLeavesTheAffinity)
{
    // The cgroup folder exists, its cpu.max does not; or neither does.
    Folder("/svc");
    EXPECT_EQ(Usable(5, "0::/svc\n"), 5u);
    EXPECT_EQ(Usable(5, "0::/nowhere/at/all\n"), 5u);
    // First-hierarchy entries whose folders hold no quota files (a cpu.max
    // is not theirs), or no text at all.
    Quota("/cpu", "100000 100000\n");
    EXPECT_EQ(Usable(5, "4:memory:/cpu\n2:cpu,cpuacct:/cpu\n"), 5u);
    EXPECT_EQ(Usable(5, ""), 5u);
    EXPECT_EQ(Usable(5, "0::\n"), 5u);
    // A cgroup outside the namespace's root is none of the mount's: nothing
    // is read beside or above it, the root's quota included.
    Quota("/", "100000 100000\n");
    Quota("/svc", "200000 100000\n");
    EXPECT_EQ(Usable(5, "0::/../svc\n"), 5u);
    EXPECT_EQ(Usable(5, "1:cpu:/../../x\n"), 5u);
    EXPECT_EQ(Usable(5, "0::/svc\n"), 1u);
}

TEST_F(FakeCgroupTree, AncestorsQuotaHoldsTheChild)
{
    Quota("/", "max 100000\n");
    Quota("/limited", "300000 100000\n");
    Quota("/limited/svc", "max 100000\n");
    Quota("/limited/svc/codec", "max 50000\n");
    // The v1 lines around the unified one are passed over.
    EXPECT_EQ(Usable(12, "3:cpuset:/\n0::/limited/svc/codec\n1:name=systemd:/x\n"), 3u);
    // The tightest of them, wherever it stands.
    Quota("/limited/svc", "150000 100000\n");
    EXPECT_EQ(Usable(12, "0::/limited/svc/codec\n"), 2u);
    // The root's own file counts too (a container's namespace root).
    Quota("/", "100000 100000\n");
    EXPECT_EQ(Usable(12, "0::/\n"), 1u);
}

TEST_F(FakeCgroupTree, FirstHierarchyQuota)
{
    // The cpu controller mounted with cpuacct, as systemd and container
    // runtimes lay it out; the unified line and the other controllers' lines
    // name no quota.
    const std::string self = "12:memory:/svc/codec\n4:cpu,cpuacct:/svc/codec\n1:name=systemd:/svc\n0::/svc/codec\n";
    struct Case {
        const char* quota;
        const char* period;
        uint32_t expected;
    };
    const Case cases[] = {
        {"-1\n", "100000\n", 8},      // no quota
        {"150000\n", "100000\n", 2},  // rounded up
        {"200000\n", "100000\n", 2},
        {"1000\n", "100000\n", 1},
        {"300000", "100000", 3},      // without the newlines
        {"900000\n", "100000\n", 8},  // beyond the mask
        {"0\n", "100000\n", 8},       // nothing the kernel writes
        {"-2\n", "100000\n", 8},
        {"150000\n", "0\n", 8},
        {"15x000\n", "100000\n", 8},
        {"150000 1\n", "100000\n", 8},
        {"150000\n", "\n", 8},
    };
    for (const Case& c : cases) {
        CfsQuota("cpu,cpuacct", "/svc/codec", c.quota, c.period);
        EXPECT_EQ(Usable(8, self), c.expected) << "quota '" << c.quota << "', period '" << c.period << "'";
    }
    // A parent's quota holds the child, and a missing period file is no quota.
    CfsQuota("cpu,cpuacct", "/svc/codec", "-1\n", "100000\n");
    CfsQuota("cpu,cpuacct", "/svc", "250000\n", "100000\n");
    EXPECT_EQ(Usable(8, self), 3u);
    std::filesystem::remove(Root() / "cpu,cpuacct/svc/cpu.cfs_period_us");
    EXPECT_EQ(Usable(8, self), 8u);
}

TEST_F(FakeCgroupTree, OnlyTheCpuControllerCounts)
{
    // "cpuacct" alone, or "cpuset", is not the cpu controller, whatever its
    // folder holds.
    CfsQuota("cpuacct", "/svc", "100000\n", "100000\n");
    CfsQuota("cpuset", "/svc", "100000\n", "100000\n");
    EXPECT_EQ(Usable(6, "3:cpuacct:/svc\n2:cpuset:/svc\n"), 6u);
    // The controller alone in its hierarchy, as some hosts mount it.
    CfsQuota("cpu", "/svc", "200000\n", "100000\n");
    EXPECT_EQ(Usable(6, "3:cpuacct:/svc\n1:cpu:/svc\n"), 2u);
    // Listed last among its hierarchy's controllers.
    CfsQuota("cpuacct,cpu", "/svc", "400000\n", "100000\n");
    EXPECT_EQ(Usable(6, "5:cpuacct,cpu:/svc\n"), 4u);
}

TEST_F(FakeCgroupTree, BothHierarchiesTheTighterWins)
{
    // A hybrid host: the unified tree at the root, the cpu controller below
    // it. Each bounds the process.
    Quota("/svc", "500000 100000\n");
    CfsQuota("cpu", "/svc", "300000\n", "100000\n");
    EXPECT_EQ(Usable(16, "1:cpu:/svc\n0::/svc\n"), 3u);
    CfsQuota("cpu", "/svc", "700000\n", "100000\n");
    EXPECT_EQ(Usable(16, "1:cpu:/svc\n0::/svc\n"), 5u);
    // A container's view without a cgroup namespace: its own path is not
    // under the mount, whose root is the container's cgroup.
    CfsQuota("cpu", "/", "200000\n", "100000\n");
    EXPECT_EQ(Usable(16, "1:cpu:/docker/0123abcd\n"), 2u);
}

TEST(UsableProcessors, AffinityAgreesWithProcStatus)
{
    const uint32_t allowed = allowed_by_proc_status();
    ASSERT_GT(allowed, 0u) << "no Cpus_allowed_list in /proc/self/status";
    EXPECT_EQ(QuovantSoftware::cpu::affinity_processor_count(), allowed);
    // The host's quota may lower it, never raise it.
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    EXPECT_GE(usable, 1u);
    EXPECT_LE(usable, allowed);
    EXPECT_LE(usable, qvGetNumberOfProcessors());
}

// A mask narrowed on the calling thread is what the count follows, at once
// and in both directions; the quota of the host may only lower it further.
TEST(UsableProcessors, FollowTheNarrowedMask)
{
    const size_t allowed = qvts::AffinityScope::Allowed();
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    {
        qvts::AffinityScope one(1);
        ASSERT_TRUE(one.ok()) << "the mask cannot be set";
        EXPECT_EQ(QuovantSoftware::cpu::affinity_processor_count(), 1u);
        EXPECT_EQ(qvGetNumberOfUsableProcessors(), 1u);
        // The machine's counts are not the process's.
        EXPECT_EQ(qvGetNumberOfProcessors(), uint32_t(sysconf(_SC_NPROCESSORS_CONF)));
    }
    // Two is a narrowing only where more are allowed; with two or fewer the
    // way back from one is the other direction.
    if (allowed >= 3) {
        qvts::AffinityScope two(2);
        ASSERT_TRUE(two.ok());
        EXPECT_EQ(QuovantSoftware::cpu::affinity_processor_count(), 2u);
        EXPECT_EQ(qvGetNumberOfUsableProcessors(), std::min(2u, usable));
    }
    EXPECT_EQ(QuovantSoftware::cpu::affinity_processor_count(), allowed);
    EXPECT_EQ(qvGetNumberOfUsableProcessors(), usable);
}

} // namespace
