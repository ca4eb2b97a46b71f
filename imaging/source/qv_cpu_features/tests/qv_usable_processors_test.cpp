// The processors a process may use: the affinity mask against the kernel's
// own account of it, and the cgroup quota read from fake cgroup trees, never
// from the host's.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/codec_fixture.h"

#include <gtest/gtest.h>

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
    void Quota(const std::string& path, const std::string& text)
    {
        const std::filesystem::path dir = m_dir.path() / path.substr(1);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "cpu.max") << text;
    }
    uint32_t Usable(uint32_t affinity, const std::string& cgroupText) const
    {
        return usable_processors_from(affinity, m_dir.path().string(), cgroupText);
    }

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
    // Only cgroup v1 entries, or no text at all.
    Quota("/cpu", "100000 100000\n");
    EXPECT_EQ(Usable(5, "4:memory:/cpu\n2:cpu,cpuacct:/cpu\n"), 5u);
    EXPECT_EQ(Usable(5, ""), 5u);
    EXPECT_EQ(Usable(5, "0::\n"), 5u);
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

} // namespace
