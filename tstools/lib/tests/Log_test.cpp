// Log lines: layout, levels, counters, flood limit, targets, listener, environment.
#include "util/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "capture.h"

namespace {

using util::Log;
using namespace std::chrono_literals;

constexpr char kNotice[] = "***logging temporary blocked***";

struct Line {
    std::string raw;  // without the line feed
    double ms = -1;   // -1: not in the line layout (the flood notice)
    std::string thread;
    unsigned level = 0;
    std::string text;
};

std::vector<Line> ParseLines(const std::string& contents) {
    static const std::regex layout(R"(^\[( *)([0-9]+\.[0-9]{2}) ( *)([0-9]+)\]([0-9]+) (.*)$)");
    std::vector<Line> lines;
    std::istringstream in(contents);
    std::string raw;
    while (std::getline(in, raw)) {
        Line line;
        line.raw = raw;
        std::smatch m;
        if (std::regex_match(raw, m, layout)) {
            // The two padded fields keep their widths: 10 and 6 at least.
            EXPECT_TRUE(m[1].length() + m[2].length() == 10 || m[1].length() == 0) << raw;
            EXPECT_TRUE(m[3].length() + m[4].length() == 6 || m[3].length() == 0) << raw;
            line.ms = std::stod(m[2]);
            line.thread = m[4];
            line.level = static_cast<unsigned>(std::stoul(m[5]));
            line.text = m[6];
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Texts(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.ms < 0 ? l.raw : l.text);
    return texts;
}

std::string ThisThread() { return std::to_string(static_cast<std::uint32_t>(pthread_self())); }

// Each case gets its own in-memory target and the default settings. The
// first opening of the process (with its environment lines) goes elsewhere.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool first_done = [] { return Log::open("/dev/null"); }();
        (void)first_done;
        Log::level(3);
        // The per-second state survives re-opening, so earlier cases of this
        // process would eat into a case's budget: only the flood cases limit.
        Log::maxrate() = 0;
        for (Log::Level l = 0; l <= 5; ++l) Log::count(l) = 0;
        opened_ = std::chrono::steady_clock::now();
        Log::open(file_.Path());
    }
    void TearDown() override { Log::open("/dev/null"); }

    std::vector<Line> Lines() const { return ParseLines(file_.Contents()); }

    tstest::MemFile file_;
    std::chrono::steady_clock::time_point opened_;
};

TEST_F(LogTest, LineLayout) {
    Log::write(util::LogError, "hello world");
    std::string other;
    std::thread([&] {
        other = ThisThread();
        Log::out(util::LogWarning, "from {} with {:03}", "another thread", 7);
    }).join();
    double bound = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened_).count();

    std::string contents = file_.Contents();
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(contents.back(), '\n');
    auto lines = ParseLines(contents);
    ASSERT_EQ(lines.size(), 2u) << contents;
    EXPECT_EQ(lines[0].text, "hello world");
    EXPECT_EQ(lines[0].level, 2u);
    EXPECT_EQ(lines[0].thread, ThisThread());
    EXPECT_EQ(lines[1].text, "from another thread with 007");
    EXPECT_EQ(lines[1].level, 3u);
    EXPECT_EQ(lines[1].thread, other);
    for (const auto& l : lines) {
        EXPECT_GE(l.ms, 0.0) << l.raw;
        EXPECT_LE(l.ms, bound + 0.01) << l.raw;
    }
    EXPECT_LE(lines[0].ms, lines[1].ms);
}

TEST_F(LogTest, LongLineIsCutAt511BytesWithoutLineFeed) {
    std::vector<std::string> heard;
    Log::listen([&](const char* p, std::uint32_t n) { heard.emplace_back(p, n); });
    Log::write(util::LogError, std::string(600, 'x'));
    std::string contents = file_.Contents();
    ASSERT_EQ(contents.size(), 511u);
    EXPECT_NE(contents.back(), '\n');
    EXPECT_EQ(contents.back(), 'x');
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], contents.substr(0, 510));  // a cut line loses its last byte
}

TEST_F(LogTest, ThresholdTable) {
    // Which levels each threshold shows: 0 and 6 always, 9 never.
    for (int threshold = 1; threshold <= 8; ++threshold) {
        ASSERT_TRUE(Log::level(threshold));
        for (Log::Level l = 0; l <= 9; ++l) Log::write(l, fmt::format("t{} l{}", threshold, l));
    }
    std::vector<std::string> expected;
    for (int threshold = 1; threshold <= 8; ++threshold) {
        for (Log::Level l = 0; l <= 9; ++l) {
            bool shown = l == 0 || l == 6 || (l != 9 && static_cast<int>(l) <= threshold);
            if (shown) expected.push_back(fmt::format("t{} l{}", threshold, l));
        }
    }
    EXPECT_EQ(Texts(Lines()), expected);
}

TEST_F(LogTest, LevelRejectsOutOfRange) {
    ASSERT_TRUE(Log::level(5));
    for (int bad : {0, 9, -1, 100}) {
        EXPECT_FALSE(Log::level(bad)) << bad;
        EXPECT_EQ(Log::level(), 5u);
    }
    EXPECT_TRUE(Log::level(8));
    EXPECT_TRUE(Log::level(1));
    EXPECT_EQ(Log::level(), 1u);
}

TEST_F(LogTest, CountersCountOfferedMessagesOnce) {
    Log::level(1);
    Log::out(util::LogCritical, "shown {}", 1);
    for (int i = 0; i < 3; ++i) Log::out(util::LogError, "hidden {}", i);
    Log::write(util::LogInfo, "hidden");
    EXPECT_TRUE(Log::enabled(util::LogCritical));  // a bare check counts too
    Log::write(7, "not counted");
    Log::write(util::LogAlways, "not counted either");

    EXPECT_EQ(Log::count(1).load(), 2u);
    EXPECT_EQ(Log::count(2).load(), 3u);
    EXPECT_EQ(Log::count(4).load(), 1u);
    EXPECT_EQ(Log::counta(0), 0u);
    EXPECT_EQ(Log::counta(2), 5u);
    EXPECT_EQ(Log::counta(5), 6u);
    EXPECT_EQ(Log::counta(9), 6u);
    Log::write(0, "level zero is shown, counted, and never summed");
    EXPECT_EQ(Log::count(0).load(), 1u);
    EXPECT_EQ(Log::counta(5), 6u);
    EXPECT_EQ(Texts(Lines()), (std::vector<std::string>{"shown 1", "not counted either",
                                                         "level zero is shown, counted, and never summed"}));
}

// Waits until the log clock is early in a whole second after second 0, so a
// short burst stays inside one second.
void WaitEarlyInSecond(std::chrono::steady_clock::time_point opened) {
    for (;;) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
        if (ms >= 1000 && ms % 1000 >= 20 && ms % 1000 < 300) return;
        std::this_thread::sleep_for(5ms);
    }
}

TEST_F(LogTest, FloodLimitShowsTenPerSecondThenTheNotice) {
    Log::level(4);
    Log::maxrate() = 10;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        expected.push_back(fmt::format("info {}", i));
        if (i < 10) expected.push_back(fmt::format("error {}", i));
        if (i == 10) expected.push_back(kNotice);
    }
    // A stall across a second boundary would restart the count: try again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string before = file_.Contents();
        WaitEarlyInSecond(opened_);
        for (int i = 0; i < 12; ++i) {
            Log::out(util::LogInfo, "info {}", i);  // not limited
            Log::out(util::LogError, "error {}", i);
        }
        auto lines = ParseLines(file_.Contents().substr(before.size()));
        bool one_second = true;
        for (const auto& l : lines) {
            if (l.ms >= 0 && static_cast<long>(l.ms / 1000) != static_cast<long>(lines[0].ms / 1000)) one_second = false;
        }
        if (!one_second) continue;
        EXPECT_EQ(Texts(lines), expected);

        // The next second shows severe lines again.
        std::this_thread::sleep_for(1s);
        std::size_t seen = file_.Contents().size();
        Log::write(util::LogCritical, "next second");
        EXPECT_EQ(Texts(ParseLines(file_.Contents().substr(seen))), std::vector<std::string>{"next second"});
        return;
    }
    FAIL() << "no burst stayed inside one second";
}

TEST_F(LogTest, ZeroRateSwitchesTheLimitOff) {
    ASSERT_EQ(Log::maxrate().load(), 0u);
    for (int i = 0; i < 40; ++i) Log::out(util::LogWarning, "w{}", i);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines.back().text, "w39");
}

TEST_F(LogTest, ConcurrentWritersKeepLinesWholeAndTheLimitExact) {
    Log::level(4);
    Log::maxrate() = 10;
    constexpr int kThreads = 6, kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Log::out(util::LogInfo, "info {} {} {}", t, i, std::string(40, 'a' + t));
                Log::out(util::LogError, "error {} {}", t, i);
            }
        });
    }
    for (auto& th : threads) th.join();

    EXPECT_EQ(Log::count(util::LogInfo).load(), unsigned(kThreads * kEach));
    EXPECT_EQ(Log::count(util::LogError).load(), unsigned(kThreads * kEach));
    std::map<long, int> severe;  // per second of the log clock
    int infos = 0, notices = 0;
    long first = -1, last = -1;
    for (const auto& l : Lines()) {
        if (l.ms < 0) {
            ASSERT_EQ(l.raw, kNotice);
            ++notices;
            continue;
        }
        long second = static_cast<long>(l.ms / 1000);
        if (first < 0) first = second;
        last = std::max(last, second);
        if (l.level == util::LogInfo) {
            ++infos;
            int t = -1, i = -1;
            char tail[64] = {};
            ASSERT_EQ(std::sscanf(l.text.c_str(), "info %d %d %63s", &t, &i, tail), 3) << l.raw;
            EXPECT_EQ(std::string(tail), std::string(40, 'a' + t)) << l.raw;
        } else {
            ASSERT_EQ(l.level, unsigned(util::LogError)) << l.raw;
            ++severe[second];
        }
    }
    EXPECT_EQ(infos, kThreads * kEach);  // never limited
    for (auto [second, n] : severe) EXPECT_LE(n, 10) << "second " << second;
    // One notice per second at most, and thousands of errors give at least one.
    EXPECT_GE(notices, 1);
    EXPECT_LE(notices, last - first + 1);
}

TEST_F(LogTest, ListenerSeesEachLineWithoutLineFeedButNotItsOwn) {
    std::vector<std::string> heard;
    Log::listen([&](const char* p, std::uint32_t n) {
        heard.emplace_back(p, n);
        Log::write(util::LogError, "from the listener");
    });
    Log::write(util::LogError, "one");
    Log::write(util::LogInfo, "hidden, never heard");
    Log::write(util::LogError, "two");

    auto lines = Lines();
    ASSERT_EQ(Texts(lines), (std::vector<std::string>{"one", "from the listener", "two", "from the listener"}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], lines[0].raw);
    EXPECT_EQ(heard[1], lines[2].raw);

    Log::listen({});
    Log::write(util::LogError, "three");
    EXPECT_EQ(heard.size(), 2u);
}

// A line logged while another thread's line is with the listener is still
// heard: tests wait on lines that a server's thread logs beside their own.
TEST_F(LogTest, ListenerHearsLinesOfThreadsLoggingAtOnce) {
    std::mutex mutex;
    std::map<std::string, int> heard;
    Log::listen([&](const char* p, std::uint32_t n) {
        std::this_thread::sleep_for(100us);  // keeps calls in flight while others log
        std::lock_guard lock(mutex);
        ++heard[ParseLines(std::string(p, n)).at(0).text];
    });
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Log::out(util::LogError, "line {} {}", t, i);
        });
    for (auto& th : threads) th.join();
    Log::listen({});
    std::lock_guard lock(mutex);
    EXPECT_EQ(heard.size(), std::size_t{kThreads * kEach});
    for (const auto& [text, times] : heard) EXPECT_EQ(times, 1) << text;
}

TEST_F(LogTest, ThrowingListenerIsContained) {
    int calls = 0;
    Log::listen([&](const char*, std::uint32_t) {
        ++calls;
        throw std::runtime_error("listener fault");
    });
    EXPECT_NO_THROW(Log::write(util::LogError, "a"));
    EXPECT_NO_THROW(Log::out(util::LogError, "{}", "b"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Texts(Lines()), (std::vector<std::string>{"a", "b"}));
    Log::listen({});
}

// Whoever drops a listener may free what it captured as soon as the call
// returns, so a call running on another thread must have finished by then.
TEST_F(LogTest, DroppingTheListenerWaitsForTheCallInFlight) {
    tstest::MemFile other;
    const std::pair<const char*, std::function<void()>> kDrops[] = {
        {"listen", [] { Log::listen({}); }},
        {"close", [] { Log::close(); }},
        {"open", [&] { Log::open(other.Path()); }},
    };
    for (const auto& [name, drop] : kDrops) {
        std::atomic<bool> entered{false}, dropping{false}, finished{false};
        Log::listen([&](const char*, std::uint32_t) {
            entered = true;
            while (!dropping) std::this_thread::yield();
            // The dropping thread is on its way in: give it every chance to
            // return before this call ends.
            std::this_thread::sleep_for(50ms);
            finished = true;
        });
        std::thread writer([] { Log::write(util::LogError, "from another thread"); });
        while (!entered) std::this_thread::yield();
        dropping = true;
        drop();
        EXPECT_TRUE(finished) << name;
        writer.join();
        Log::open(file_.Path());
    }
}

TEST_F(LogTest, ReopeningDropsTheListenerAndRestartsTheClock) {
    int calls = 0;
    Log::listen([&](const char*, std::uint32_t) { ++calls; });
    // Puts time on the first opening's clock, so that an unrestarted clock
    // reads more than the reopening's own span below (unless that span
    // itself stalls longer, which can only let a fault pass, never fail).
    std::this_thread::sleep_for(100ms);
    tstest::MemFile second;
    const auto before = std::chrono::steady_clock::now();
    Log::open(second.Path());
    Log::write(util::LogError, "after");
    const double span = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    EXPECT_EQ(calls, 0);
    auto lines = ParseLines(second.Contents());
    ASSERT_EQ(lines.size(), 1u);
    // The clock starts inside the opening and is read inside the write: no
    // later than the span, give or take the line's rounding to 0.01 ms.
    EXPECT_LE(lines[0].ms, span + 0.01);
    EXPECT_TRUE(file_.Contents().empty());
}

TEST_F(LogTest, FileTargetAppends) {
    tstest::MemFile existing;
    ASSERT_EQ(pwrite(existing.Fd(), "old\n", 4, 0), 4);
    Log::open(existing.Path());
    Log::write(util::LogError, "new");
    std::string contents = existing.Contents();
    ASSERT_EQ(contents.substr(0, 4), "old\n");
    EXPECT_EQ(Texts(ParseLines(contents.substr(4))), std::vector<std::string>{"new"});
}

TEST_F(LogTest, CloseStopsWritingToTheFile) {
    Log::write(util::LogError, "before");
    Log::close();
    Log::ident("tsutil_test");
    Log::write(util::LogAlways, "to the system log");
    EXPECT_EQ(Texts(Lines()), std::vector<std::string>{"before"});
}

TEST_F(LogTest, TermAndUnopenableFilesGoToStandardOutput) {
    for (const char* target : {"TERM", "/nonexistent-directory-of-tsutil/x.log"}) {
        std::string out;
        {
            tstest::CaptureStdout capture;
            Log::open(target);
            Log::write(util::LogError, target);
            Log::open("/dev/null");
            out = capture.Take();
        }
        EXPECT_EQ(Texts(ParseLines(out)), std::vector<std::string>{target}) << target;
    }
    EXPECT_TRUE(file_.Contents().empty());
}

// ---- The first opening of a process reads the environment: fresh processes.

struct EnvCase {
    const char* dbglogger;  // nullptr: unset
    const char* logger;
    std::optional<unsigned> reported;  // the number in the setup line, if any
    unsigned threshold;
};

constexpr EnvCase kEnvCases[] = {
    {nullptr, nullptr, std::nullopt, 3},
    {"5", nullptr, 5, 5},
    {"9", nullptr, 9, 3},           // beyond 8: reported, not used
    {"abc", nullptr, 0, 3},         // no digits: 0
    {"4x", nullptr, 4, 4},          // leading digits only
    {"", "2", 2, 2},                // empty DBGLOGGER falls back to LOGGER
    {nullptr, "7", 7, 7},
    {"1", "6", 1, 1},               // DBGLOGGER wins
    {"99999999999", nullptr, 4294967295u, 3},  // huge: saturates, never wraps into range
};

// Runs in a fresh process: the opening lines and threshold for one case.
std::string CheckEnvironment(const EnvCase& c) {
    unsetenv("DBGLOGGER");
    unsetenv("LOGGER");
    if (c.dbglogger) setenv("DBGLOGGER", c.dbglogger, 1);
    if (c.logger) setenv("LOGGER", c.logger, 1);

    tstest::MemFile file;
    auto before = std::chrono::system_clock::now();
    Log::open(file.Path());
    auto after = std::chrono::system_clock::now();
    auto lines = ParseLines(file.Contents());

    std::ostringstream err;
    std::size_t at = 0;
    if (c.reported) {
        std::string want = fmt::format("Logger level setup from environment {}", *c.reported);
        if (lines.size() <= at || lines[at].text != want || lines[at].level != 6) err << "missing: " << want << "\n";
        ++at;
    }
    if (lines.size() != at + 1) {
        err << "expected " << at + 1 << " lines, got:\n" << file.Contents();
        return err.str();
    }
    // "Started at YYYY-MM-DD HH:MM:SS.nnnnnnnnnUTC", read back through timegm.
    static const std::regex started(R"(^Started at (\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\.(\d{9})UTC$)");
    std::smatch m;
    if (!std::regex_match(lines[at].text, m, started) || lines[at].level != 6) {
        err << "bad start line: " << lines[at].raw << "\n";
    } else {
        std::tm tm{};
        tm.tm_year = std::stoi(m[1]) - 1900;
        tm.tm_mon = std::stoi(m[2]) - 1;
        tm.tm_mday = std::stoi(m[3]);
        tm.tm_hour = std::stoi(m[4]);
        tm.tm_min = std::stoi(m[5]);
        tm.tm_sec = std::stoi(m[6]);
        auto t = std::chrono::system_clock::from_time_t(timegm(&tm)) +
                 std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(std::stol(m[7])));
        if (t < before - 1us || t > after) err << "start time outside the opening: " << lines[at].raw << "\n";
    }
    if (Log::level() != c.threshold) err << "threshold " << Log::level() << ", want " << c.threshold << "\n";
    return err.str();
}

[[noreturn]] void ExitWith(const std::string& failure) {
    if (!failure.empty()) {
        std::fputs(failure.c_str(), stderr);
        std::_Exit(1);
    }
    std::_Exit(0);
}

class LogEnvironment : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(LogEnvironment, FirstOpeningReadsTheThreshold) {
    EXPECT_EXIT(ExitWith(CheckEnvironment(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LogEnvironment, ::testing::ValuesIn(kEnvCases));

TEST(LogFirstOpening, DebugFromTheEnvironmentShowsTheVeryFirstMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto scenario = [] {
        unsetenv("LOGGER");
        setenv("DBGLOGGER", "5", 1);
        Log::ident("tsutil_test");  // these lines do reach the system log
        std::vector<std::string> heard;
        Log::listen([&](const char* p, std::uint32_t n) { heard.emplace_back(p, n); });
        // No explicit open: the first message opens the system log.
        Log::out(util::LogDebug, "first {}", "debug");
        auto texts = Texts(ParseLines([&] {
            std::string all;
            for (auto& h : heard) all += h + "\n";
            return all;
        }()));
        if (texts.size() != 3 || texts[0] != "Logger level setup from environment 5" ||
            texts[2] != "first debug") {
            std::string all;
            for (auto& t : texts) all += t + "\n";
            return "unexpected lines:\n" + all;
        }
        return std::string();
    };
    EXPECT_EXIT(ExitWith(scenario()), ::testing::ExitedWithCode(0), "");
}

TEST(LogFirstOpening, SecondZeroShowsOneSevereLineFewer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto scenario = [] {
        unsetenv("DBGLOGGER");
        unsetenv("LOGGER");
        tstest::MemFile file;
        Log::open(file.Path());
        for (int i = 0; i < 12; ++i) Log::out(util::LogError, "e{}", i);
        auto lines = ParseLines(file.Contents());
        std::vector<std::string> expected{"Started at"};
        for (int i = 0; i < 9; ++i) expected.push_back(fmt::format("e{}", i));
        expected.push_back(kNotice);
        auto texts = Texts(lines);
        if (!texts.empty()) texts[0] = texts[0].substr(0, 10);
        if (texts != expected) return "unexpected lines:\n" + file.Contents();
        return std::string();
    };
    EXPECT_EXIT(ExitWith(scenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
