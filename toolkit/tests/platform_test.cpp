// The toolkit's platform layer against the system's own views of the same
// facts: /proc read by Python, df, the calendar, a UTS namespace.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "qv/guid.h"
#include "qvtest/process.h"
#include "CoInitializeExHolder.h"
#include "QVToolkitPlatform.h"

using namespace qvtk;
using namespace std::chrono_literals;

namespace {

// Runs body in a forked child and returns its exit code; body returns it.
template <class Body>
int InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::uint64_t PythonStartTime(pid_t pid) {
    // An independent reading of field 22: after the last ')', fields 3 on.
    const std::string script =
        "import sys\n"
        "line = open('/proc/%s/stat' % sys.argv[1]).read()\n"
        "print(line[line.rindex(')') + 2:].split()[19])\n";
    const qvtest::RunResult result = qvtest::Run({"/usr/bin/python3", "-c", script, std::to_string(pid)});
    return std::stoull(result.out);
}

std::uint64_t MeminfoBytes(const std::string& key) {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    while (meminfo >> name >> kib >> unit)
        if (name == key + ":") return kib * 1024;
    return 0;
}

TEST(Platform, BoundedCopiesCutAndTerminate) {
    struct Case {
        const char* what;
        const char* source;
        std::size_t capacity;
        const char* expected;  // null: untouched
    };
    const Case cases[] = {
        {"cut to capacity - 1", "abcdef", 4, "abc"},
        {"capacity 1 leaves an empty string", "abcdef", 1, ""},
        {"capacity 0 writes nothing", "abcdef", 0, nullptr},
        {"a null source writes nothing", nullptr, 8, nullptr},
        {"a short source is copied whole", "ab", 8, "ab"},
        {"exactly capacity - 1 characters", "abc", 4, "abc"},
    };
    for (const Case& c : cases) {
        for (auto copy : {SafeCopyStrA, SafeCopyStrS}) {
            char destination[8];
            std::memset(destination, '#', sizeof destination);
            copy(destination, c.source, c.capacity);
            if (c.expected == nullptr)
                EXPECT_EQ(std::string(destination, 8), "########") << c.what;
            else
                EXPECT_STREQ(destination, c.expected) << c.what;
            // Nothing past the terminator is touched.
            if (c.expected != nullptr) {
                EXPECT_EQ(destination[std::strlen(c.expected) + 1], '#') << c.what;
            }
        }
        char16_t wide[8];
        std::fill(std::begin(wide), std::end(wide), u'#');
        std::u16string source16;
        if (c.source != nullptr) source16.assign(c.source, c.source + std::strlen(c.source));
        SafeCopyStrW(wide, c.source ? source16.c_str() : nullptr, c.capacity);
        if (c.expected == nullptr)
            EXPECT_EQ(std::u16string(wide, 8), u"########") << c.what;
        else
            EXPECT_EQ(std::u16string(wide), std::u16string(c.expected, c.expected + std::strlen(c.expected)))
                << c.what;
    }
}

TEST(Platform, RuntimeStringsFromText) {
    EXPECT_EQ(UTF8toQVComBSTR(""), nullptr);
    EXPECT_EQ(QVBSTRtoUTF8(nullptr), "");

    qv::QVBSTR abc = UTF8toQVComBSTR("abc");
    ASSERT_NE(abc, nullptr);
    const auto* text = reinterpret_cast<const unsigned char*>(abc);
    std::uint64_t length;
    std::uint32_t tag;
    std::memcpy(&length, text - 12, sizeof length);
    std::memcpy(&tag, text - 4, sizeof tag);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(tag, 0x42535452u);
    EXPECT_EQ(std::memcmp(text, "abc", 4), 0) << "text and its NUL";
    EXPECT_EQ(QVBSTRtoUTF8(abc), "abc");
    qv::QVSysFreeString(abc);

    qv::QVBSTR inner = UTF8toQVComBSTR(std::string_view("a\0b", 3));
    EXPECT_EQ(QVBSTRtoUTF8(inner), std::string("a\0b", 3));
    qv::QVSysFreeString(inner);

    // Text without the header in front of it is not a runtime string.
    alignas(8) char foreign[32] = "0123456789ABtext";
    EXPECT_EQ(QVBSTRtoUTF8(reinterpret_cast<qv::QVBSTR>(foreign + 12)), "");
}

TEST(Platform, RuntimeStringsRefuseLengthsBeyondThirtyOneBits) {
    // An inaccessible reservation: any byte read from it would fault.
    const std::size_t span = (std::size_t{1} << 32) + 4096;
    void* reserved = ::mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    const auto* base = static_cast<const char*>(reserved);
    for (std::size_t length : {std::size_t{1} << 31, (std::size_t{1} << 32) + 3}) {
        try {
            UTF8toQVComBSTR(std::string_view(base, length));
            ADD_FAILURE() << length << " bytes were accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "QVComBSTR nSize < 0");
        }
    }
    ::munmap(reserved, span);
}

TEST(Platform, InPlaceConversionsFitTheBuffer) {
    // UTF-8 to UTF-16: room for size / 2 units including the NUL.
    struct Narrow {
        const char* what;
        std::string text;
        std::size_t size;
        std::u16string expected;
    };
    const Narrow toWide[] = {
        {"fits", "h\xC3\xA9llo", 16, u"h\u00E9llo"},
        {"cut to capacity", "h\xC3\xA9llo", 6, u"h\u00E9"},
        {"never half a surrogate pair", "a\xF0\x9F\x98\x80", 6, u"a"},
        {"a NUL ends the text", std::string("ab\0cd", 5), 10, u"ab"},
    };
    for (const Narrow& c : toWide) {
        std::vector<char> buffer(c.size + 1, '#');  // one byte of canary
        std::memcpy(buffer.data(), c.text.data(), std::min(c.text.size(), c.size));
        if (c.text.size() < c.size) std::memset(buffer.data() + c.text.size(), 0, c.size - c.text.size());
        UTF8toUTF16InPlace(buffer.data() + 0, c.size);
        std::u16string got;
        for (std::size_t i = 0; i + 1 < c.size; i += 2) {
            char16_t unit;
            std::memcpy(&unit, buffer.data() + i, 2);
            if (unit == 0) break;
            got.push_back(unit);
        }
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(buffer[c.size], '#') << c.what;
    }

    struct Wide {
        const char* what;
        std::u16string text;
        std::size_t size;
        std::string expected;
    };
    const Wide toNarrow[] = {
        {"fits", u"h\u00E9llo", 12, "h\xC3\xA9llo"},
        {"never half a sequence", u"\u00E9\u00E9", 4, "\xC3\xA9"},
        {"only size / 2 units are read", u"abcdef", 4, "ab"},
    };
    for (const Wide& c : toNarrow) {
        std::vector<char> buffer(c.size + 1, '#');
        std::memset(buffer.data(), 0, c.size);
        std::memcpy(buffer.data(), c.text.data(), std::min(c.text.size() * 2, c.size));
        UTF16toUTF8InPlace(buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.what;
        EXPECT_EQ(buffer[c.size], '#') << c.what;
    }

    char invalid[4] = {'\xC3', 'A', 0, 0};
    EXPECT_THROW(UTF8toUTF16InPlace(invalid, sizeof invalid), std::range_error);
}

TEST(Platform, HostNameForHolders) {
    const int rc = InChild([] {
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname("alpha", 5) != 0) return 77;
        const std::string prefix = GetComputerNameForResourceHolder();
        qv::QVBSTR name = QVGetComputerName();
        const bool ok = prefix == "[\\\\alpha-Linux] " && prefix.size() == 16 && QVBSTRtoUTF8(name) == "alpha-Linux";
        qv::QVSysFreeString(name);
        return ok ? 0 : 1;
    });
    if (rc == 77) GTEST_SKIP() << "no UTS namespace here";
    EXPECT_EQ(rc, 0);
}

TEST(Platform, ProcessStartTimes) {
    // A child whose name holds blanks and parentheses.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_NAME, "a b) (c d", 0, 0, 0);
        char byte = 0;
        ::write(ready[1], &byte, 1);
        ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    EXPECT_EQ(QVGetProcessCreationTime(static_cast<std::uint32_t>(child)), PythonStartTime(child));
    EXPECT_EQ(QVGetProcessCreationTime(), PythonStartTime(::getpid()));
    EXPECT_EQ(QVGetProcessCreationTime(0x7FFFFFFFu), 0u) << "no such process";

    std::vector<CProcessInfoEntry> list{{0xFFFFFFFFu, 7}};
    ASSERT_EQ(QVFillProcessesList(list), 1);
    EXPECT_EQ(list.front().ProcessId, 0xFFFFFFFFu) << "entries are appended";
    std::set<std::uint32_t> seen;
    for (const auto& entry : list) {
        if (entry.ProcessId == 0xFFFFFFFFu) continue;
        EXPECT_NE(entry.CreationTime, 0u);
        seen.insert(entry.ProcessId);
        if (entry.ProcessId == static_cast<std::uint32_t>(child)) {
            EXPECT_EQ(entry.CreationTime, PythonStartTime(child));
        }
    }
    EXPECT_TRUE(seen.count(static_cast<std::uint32_t>(child)));
    EXPECT_TRUE(seen.count(QVGetCurrentProcessID()));

    ::write(release[1], &byte, 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST(Platform, ProcessPath) {
    EXPECT_EQ(QVGetCurrentProcessPath(), std::filesystem::canonical("/proc/self/exe").string());
}

TEST(Platform, MemoryFigures) {
    EXPECT_EQ(QVGetMemoryStatus(nullptr), 0);
    CMemoryStatus status;
    std::memset(&status, 0xFF, sizeof status);
    ASSERT_EQ(QVGetMemoryStatus(&status), 1);
    // On a 64-bit kernel the memory unit is one byte.
    EXPECT_EQ(status.TotalPhysical, MeminfoBytes("MemTotal"));
    EXPECT_EQ(status.TotalSwap, MeminfoBytes("SwapTotal"));
    EXPECT_LE(status.FreePhysical, status.TotalPhysical);
    EXPECT_LE(status.FreeSwap, status.TotalSwap);
    EXPECT_GT(QVGetAvailableRAM(), 0u);

    const int rc = InChild([] {
        const rlimit limit{std::uint64_t{1} << 30, std::uint64_t{2} << 30};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return 77;
        CMemoryStatus inner;
        QVGetMemoryStatus(&inner);
        return inner.AddressSpaceSoftLimit == limit.rlim_cur && inner.AddressSpaceHardLimit == limit.rlim_max ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

TEST(Platform, DiskFigures) {
    std::uint64_t available = 1, capacity = 1;
    EXPECT_EQ(QVGetDiskFreeSpace("/no/such/path", available, capacity), E_FAIL);
    EXPECT_EQ(available, 0u);
    EXPECT_EQ(capacity, 0u);

    ASSERT_EQ(QVGetDiskFreeSpace("/", available, capacity), S_OK);
    const qvtest::RunResult df = qvtest::Run({"df", "-B1", "--output=avail,size", "/"});
    std::istringstream figures(df.out.substr(df.out.find('\n') + 1));
    std::uint64_t dfAvailable = 0, dfSize = 0;
    ASSERT_TRUE(figures >> dfAvailable >> dfSize) << df.out;
    EXPECT_EQ(capacity, dfSize);
    const std::uint64_t drift = available > dfAvailable ? available - dfAvailable : dfAvailable - available;
    EXPECT_LT(drift, std::uint64_t{64} << 20);
}

TEST(Platform, SharedPages) {
    EXPECT_EQ(QVAllockPages(0), nullptr);
    const std::size_t size = 3 * QVGetPageSize();
    auto* pages = static_cast<unsigned char*>(QVAllockPages(size));
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(std::all_of(pages, pages + size, [](unsigned char b) { return b == 0; }));
    // Shared: a child's write shows here.
    EXPECT_EQ(InChild([&] {
                  pages[size - 1] = 0x5A;
                  return 0;
              }),
              0);
    EXPECT_EQ(pages[size - 1], 0x5A);
    EXPECT_EQ(QVFreePages(pages, size), 0);
}

TEST(Platform, Clocks) {
    using namespace std::chrono;
    // The 100-ns count since 1601 from the calendar, not from the constant.
    using ticks100ns = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto since1601 = duration_cast<ticks100ns>(system_clock::now().time_since_epoch()) +
                           duration_cast<ticks100ns>(sys_days{year{1970} / January / 1} - sys_days{year{1601} / January / 1});
    const auto expected = static_cast<std::uint64_t>(since1601.count());
    const std::uint64_t ticks = GetQTime();
    EXPECT_LT(ticks > expected ? ticks - expected : expected - ticks, 10'000'000u);

    const std::uint64_t ms = GetPerformanceCounterInMS();
    const std::uint64_t hundreds = GetPerformanceCounterIn100ns();
    timespec monotonic;
    ::clock_gettime(CLOCK_MONOTONIC, &monotonic);
    const auto monotonicMs = static_cast<std::uint64_t>(monotonic.tv_sec) * 1000 + monotonic.tv_nsec / 1000000;
    EXPECT_LE(monotonicMs - ms, 1000u);
    EXPECT_LE(hundreds / 10000 - ms, 1000u);
}

TEST(Platform, NewIdentifiersAreRandomVersionFour) {
    std::set<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = qv::guid_to_string(QVCreateGuid());
        // RFC 4122: version nibble first in group 3 of the byte image, the
        // variant bits 10 first in group 4.
        ASSERT_EQ(text.size(), 38u);
        EXPECT_EQ(text[17], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 1000u);
}

TEST(Platform, DiagnosticsAndCompatibilityEntryPoints) {
    ::testing::internal::CaptureStderr();
    QVOutputDebugString("line without end");
    QVOutputDebugString(nullptr);
    LogEventError("goes nowhere");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "line without end");

    void* untouched = &untouched;
    EXPECT_EQ(QVCoCreateInstanceLocal(qv::GUID_NULL, nullptr, qv::IID_IQVUnknown, &untouched), E_NOTIMPL);
    EXPECT_EQ(QVCoCreateInstanceRemote("host", qv::GUID_NULL, nullptr, qv::IID_IQVUnknown, &untouched), E_NOTIMPL);
    EXPECT_EQ(untouched, &untouched);
    EXPECT_EQ(GetPhDrivesMaskFromRootDir("/"), 0u);
    EXPECT_EQ(DllRegisterTLB(), S_OK);
    EXPECT_EQ(DllUnregisterTLB(), S_OK);
    EXPECT_EQ(CoInitializeExHolder(qv::CoInitializeExHolder::thread_pri_realtime, true).m_hres, S_OK);
}

}  // namespace
