// Operating-system utilities: identifiers, clock, sleeping, status texts,
// diagnostic lines and the plain library loader, the last two watched in
// processes of their own.
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <uuid/uuid.h>
#include <vector>

#include "qv/guid.h"
#include "qv/osutil.h"
#include "qvtest/process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(OsUtil, SysErrorInfo) {
    struct Case {
        HRESULT hres;
        const char* text;
    };
    // Each value appears twice, as unsigned hexadecimal and as signed decimal: 0x80004005 is
    // 2147500037 unsigned, and less 4294967296 that is -2147467259.
    const Case cases[] = {
        {0, "err=0x0/0."},
        {-1, "err=0xFFFFFFFF/-1."},
        {static_cast<HRESULT>(0x80004005u), "err=0x80004005/-2147467259."},
        {static_cast<HRESULT>(0x80000000u), "err=0x80000000/-2147483648."},
        {0x7FFFFFFF, "err=0x7FFFFFFF/2147483647."},
        {10, "err=0xA/10."},  // upper-case digits, no leading zeros
    };
    for (const Case& c : cases) EXPECT_EQ(qv::GetSysErrorInfo(c.hres), c.text);
}

TEST(OsUtil, GenerateGUIDGivesLibuuidIdentifiersInGuidForm) {
    const std::regex form("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = qv::GenerateGUID();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        // Back to libuuid's bytes: its own reading of version and variant.
        const qv::GUID g = qv::guid_parse::details::make_guid(text);
        uuid_t bytes;
        // Copies the structure as it lies in memory, because libuuid works on the 16 raw bytes and
        // not on numeric fields.
        std::memcpy(bytes, &g, sizeof bytes);
        const int type = uuid_type(bytes);
        EXPECT_TRUE(type == UUID_TYPE_DCE_RANDOM || type == UUID_TYPE_DCE_TIME) << text;
        EXPECT_EQ(uuid_variant(bytes), UUID_VARIANT_DCE) << text;
        // Data3 shows a number, so the version digit is third in its group.
        EXPECT_EQ(text[17], static_cast<char>('0' + type)) << text;
        // The first digit of the fourth group carries the variant: its top bits are 10, which
        // leaves 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(OsUtil, SysTimeCountsHundredNanosecondTicks) {
    EXPECT_EQ(qv::cOneSecond, 10000000u);
    const auto s0 = std::chrono::steady_clock::now();
    const std::int64_t t0 = qv::GetSysTime();
    qv::Sleep(200);
    const std::int64_t t1 = qv::GetSysTime();
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    const double ticks = static_cast<double>(t1 - t0);
    // 200 ms are 2000000 ticks; the one percent of slack lowers the limit to 1980000.
    EXPECT_GE(ticks, 0.2 * 1e7 * 0.99);
    // Same interval on two clocks: a wrong unit is off by a factor of ten or more.
    EXPECT_GT(ticks, elapsed * 1e7 * 0.5);
    EXPECT_LT(ticks, elapsed * 1e7 * 2.0);
}

// Shared with a signal handler, hence the one integer type that a handler may portably write, and
// volatile so that the test reads the current value.
volatile std::sig_atomic_t g_alarms = 0;

TEST(OsUtil, SleepSleepsItsWholeTimeThroughSignals) {
    struct sigaction action {};
    action.sa_handler = [](int) { g_alarms = g_alarms + 1; };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: every alarm interrupts the sleep
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    // The first alarm comes after 10000 microseconds and the next ones at the same distance, so
    // about thirty fall into a sleep of 300 ms.
    const itimerval every10ms{{0, 10000}, {0, 10000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every10ms, nullptr), 0);

    const auto start = std::chrono::steady_clock::now();
    qv::Sleep(300);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // A zero interval stops the timer. This has to happen before the previous handler returns,
    // because the default action of a late SIGALRM would end the process.
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_GE(elapsed, 300ms);
    const int alarms = g_alarms;
    // Guards the test itself: without interruptions the check of the elapsed time would prove
    // nothing.
    EXPECT_GE(alarms, 5) << "the alarms never interrupted the sleep";

    // Zero and negative times must return promptly; a negative value taken as unsigned would sleep
    // far beyond this limit.
    const auto quick = std::chrono::steady_clock::now();
    qv::Sleep(0);
    qv::Sleep(-5);
    EXPECT_LT(std::chrono::steady_clock::now() - quick, 1s);
}

// Runs the helper program in a process of its own, so that its output can be captured whole and
// its time zone chosen per call. The program path goes in front of the arguments given.
qvtest::RunResult Helper(std::vector<std::string> args, std::vector<std::string> env = {"TZ=UTC"}) {
    args.insert(args.begin(), QV_TEXTS_HELPER);
    qvtest::RunOptions options;
    options.env = std::move(env);
    options.timeout = 30s;
    return qvtest::Run(args, options);
}

// Matches a stamp such as "12:34:56.789: ", which is 14 characters long.
const std::string kPrefix = "\\d\\d:\\d\\d:\\d\\d\\.\\d{3}: ";

TEST(DbgTextTest, OneStampedLine) {
    struct Case {
        const char* which;
        std::string line;  // regex after the prefix
    };
    const Case cases[] = {
        {"a", "a\\n"},
        {"newline", "a\\n"},  // no second newline
        {"empty", "\\n"},
        {"format", "-42\\|%s%n\\|002\\.5\\n"},  // outside text through %s stays text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        const auto r = Helper({"dbgtext", c.which});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::regex_match(r.out, std::regex("^" + kPrefix + c.line + "$"))) << r.out;
    }
}

TEST(DbgTextTest, TextIsCutAt1009Bytes) {
    const auto r = Helper({"dbgtext", "long"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Must equal the text that the helper prints. The y at every hundredth position makes a
    // dropped or shifted piece visible, which a run of equal letters would hide.
    std::string text(2000, 'x');
    for (std::size_t i = 0; i < text.size(); i += 100) text[i] = 'y';
    // Stamp, text and newline add up to 14 + 1009 + 1 = 1024 bytes.
    ASSERT_EQ(r.out.size(), 14u + 1009u + 1u);
    EXPECT_TRUE(std::regex_match(r.out.substr(0, 14), std::regex(kPrefix))) << r.out.substr(0, 14);
    EXPECT_EQ(r.out.substr(14), text.substr(0, 1009) + "\n");
}

// Returns hour * 60 + minute of now shifted by offset minutes.
int MinuteOfDay(std::time_t t, int offsetMinutes) {
    // Shifting the time and then reading it as UTC keeps the result independent of the zone this
    // test process runs in. At 20:00 UTC an offset of 330 gives 01:30, so 90.
    t += offsetMinutes * 60;
    std::tm utc{};
    gmtime_r(&t, &utc);
    return utc.tm_hour * 60 + utc.tm_min;
}

TEST(DbgTextTest, StampIsLocalTime) {
    // POSIX zone strings count westward: "-5:30" lies east of UTC and is 330 minutes ahead, "+7"
    // is 420 minutes behind.
    for (auto [tz, offset] : {std::pair{"TZ=UTC", 0}, std::pair{"TZ=QVT-5:30", 330}, std::pair{"TZ=QVW+7", -420}}) {
        SCOPED_TRACE(tz);
        // The minute may turn while the helper runs, so the time is taken on both sides and either
        // minute is accepted.
        const std::time_t before = std::time(nullptr);
        const auto r = Helper({"dbgtext", "a"}, {tz});
        const std::time_t after = std::time(nullptr);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_GE(r.out.size(), 5u);
        const int shown = std::stoi(r.out.substr(0, 2)) * 60 + std::stoi(r.out.substr(3, 2));
        EXPECT_TRUE(shown == MinuteOfDay(before, offset) || shown == MinuteOfDay(after, offset)) << r.out;
    }
}

TEST(DbgTextTest, LinesOfManyThreadsNeverMix) {
    const auto r = Helper({"dbgtext", "threads"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One letter and 899 repeats of it make a line of 900 equal characters; a piece from another
    // thread inside it would break the match.
    const std::regex line("^" + kPrefix + "([a-h])\\1{899}$");
    std::map<char, int> perThread;
    std::istringstream in(r.out);
    std::string l;
    int lines = 0;
    while (std::getline(in, l)) {
        ++lines;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << "line " << lines << ": " << l.substr(0, 40);
        ++perThread[m[1].str()[0]];
    }
    EXPECT_EQ(lines, 1600);
    // Eight letters with 200 lines each account for all 1600, so no thread lost a line to another.
    for (char t = 'a'; t <= 'h'; ++t) EXPECT_EQ(perThread[t], 200) << t;
}

// A tree with the probe library at every place the loader looks.
class LoadLibRawNameTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::path(tmp.Path());
        // bin has to exist as a directory, or the path through "bin/.." would not resolve. cwd/lib
        // stays empty here and is filled by the test that needs it.
        for (const char* dir : {"bin/lib", "lib", "search", "cwd/lib"}) fs::create_directories(root / dir);
        for (const fs::path& at : Places()) fs::copy_file(QV_RAW_PROBE, at);
    }

    // The order is the search order, and the tests rely on it by index. The first path keeps its
    // ".." because it is compared as text with what the loader reports.
    std::vector<fs::path> Places() const {
        return {root / "bin/../lib" / kName, root / "bin/lib" / kName, root / "bin" / kName, root / "search" / kName};
    }

    std::string Load(const std::string& base, const std::string& cwd = {}) {
        qvtest::RunOptions options;
        // The dynamic loader reads this variable when a process starts, which is why each load
        // needs a new process.
        options.env = {"LD_LIBRARY_PATH=" + (root / "search").string()};
        options.workingDirectory = cwd;
        options.timeout = 30s;
        const auto r = qvtest::Run({QV_TEXTS_HELPER, "loadraw", base, kName}, options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Drops the newline that ends the helper's answer.
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }

    static constexpr const char* kName = "libqvrawprobe.so";
    qvtest::TempDir tmp;
    fs::path root;
};

TEST_F(LoadLibRawNameTest, SearchOrderNearTheBaseThenTheLoader) {
    const std::string base = (root / "bin").string();
    // Each place answers in turn as the ones before it disappear; the first
    // three by the path text they were tried under.
    for (const fs::path& place : Places()) {
        // Removing the winner after each check lets the next place answer, so the four rounds
        // prove the whole order.
        EXPECT_EQ(Load(base), place.generic_string());
        fs::remove(place);
    }
    EXPECT_EQ(Load(base), "null");
}

TEST_F(LoadLibRawNameTest, TrailingSlashOfTheBaseChangesNothing) {
    // The expected text has a single slash after bin, so a doubled one would fail too.
    EXPECT_EQ(Load((root / "bin").string() + "/"), (root / "bin/../lib" / kName).generic_string());
}

TEST_F(LoadLibRawNameTest, UnopenableCandidatesAreSkipped) {
    fs::remove(Places()[0]);
    qvtest::WriteFile(Places()[0].string(), "not a library");
    // The copy made by SetUp has to go first, since a symlink cannot be created over an existing
    // entry.
    fs::remove(Places()[1]);
    fs::create_symlink(root / "nowhere.so", Places()[1]);  // dangling: no entry
    // The first candidate exists but cannot be loaded and the second leads nowhere; neither ends
    // the search, so the third answers.
    EXPECT_EQ(Load((root / "bin").string()), Places()[2].generic_string());
}

TEST_F(LoadLibRawNameTest, EmptyBaseNeverLooksInTheWorkingDirectory) {
    const fs::path cwd = root / "cwd";
    // Puts a loadable copy at each place that an empty base would name if it were joined into a
    // relative path. The answer must still come from the loader's own search.
    for (const char* planted : {"lib", "."}) fs::copy_file(QV_RAW_PROBE, cwd / planted / kName);
    EXPECT_EQ(Load("", cwd.string()), (root / "search" / kName).generic_string());
}

}  // namespace
