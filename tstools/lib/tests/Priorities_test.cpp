// Environment reads and the real-time priority boost.
#include "util/Environment.h"
#include "util/Priorities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <vector>

#include "util/Log.h"

namespace {

// A variable set to the empty string and one that is not set at all both read as "", so GetVar
// gives no way to tell the two apart.
TEST(Environment, GetVar) {
    setenv("TSUTIL_TEST_VAR", "some value=1", 1);
    EXPECT_EQ(util::Environment::GetVar("TSUTIL_TEST_VAR"), "some value=1");
    setenv("TSUTIL_TEST_VAR", "", 1);
    EXPECT_EQ(util::Environment::GetVar("TSUTIL_TEST_VAR"), "");
    unsetenv("TSUTIL_TEST_VAR");
    EXPECT_EQ(util::Environment::GetVar("TSUTIL_TEST_VAR"), "");
}

// Captures what the log writes while a call runs.
std::vector<std::string> LinesDuring(const std::function<void()>& call) {
    std::vector<std::string> heard;
    util::Log::open("/dev/null");
    util::Log::maxrate() = 0;
    // The text comes as a pointer and a length, so each line is copied into a string of its own
    // before the callback returns.
    util::Log::listen([&](const char* p, std::uint32_t n) { heard.emplace_back(p, n); });
    call();
    util::Log::open("/dev/null");
    return heard;
}

TEST(Priorities, RefusedBoostReportsTheSystemReasonOnce) {
    // Priorities above 99 are outside SCHED_RR for everybody, privileged or not.
    bool result = true;
    // Read before the call, so that the check below shows the refused boost left the scheduling
    // policy as it was.
    int policy = sched_getscheduler(0);
    auto lines = LinesDuring([&] { result = util::Priorities::BoostProcess(1000); });
    EXPECT_FALSE(result);
    EXPECT_EQ(sched_getscheduler(0), policy);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("]3 failed to boost process priority (") + std::strerror(EINVAL) + ")"),
              std::string::npos)
        << lines[0];
}

TEST(Priorities, BoostWithinRangeEitherSucceedsSilentlyOrReportsThePrivilege) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child of its own: a granted boost must not leave this test
    // process running under real-time scheduling.
    auto scenario = [] {
        bool result = false;
        auto lines = LinesDuring([&] { result = util::Priorities::BoostProcess(1); });
        int policy = sched_getscheduler(0);
        // Either outcome passes, depending on the rights of whoever runs the test. A granted boost
        // must show SCHED_RR and log nothing; a refused one must keep another policy and log one
        // line with the EPERM text.
        bool ok = result ? (policy == SCHED_RR && lines.empty())
                         : (policy != SCHED_RR && lines.size() == 1 &&
                            lines[0].find(std::string("(") + std::strerror(EPERM) + ")") != std::string::npos);
        std::fprintf(stderr, "result %d policy %d lines %zu\n", result, policy, lines.size());
        // _Exit skips atexit handlers and static destructors; the parent judges the child by this
        // status alone, since the empty pattern below matches whatever it printed.
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "");
}

TEST(Priorities, ThreadBoostChangesNothing) {
    int policy = sched_getscheduler(0);
    sched_param before{};
    sched_getparam(0, &before);
    // Even levels outside the real-time range, such as -5 and 1000, return true, so the result
    // says nothing about scheduling.
    for (int level : {-5, 0, 1, 99, 1000}) EXPECT_TRUE(util::Priorities::BoostThread(level));
    sched_param after{};
    sched_getparam(0, &after);
    EXPECT_EQ(sched_getscheduler(0), policy);
    EXPECT_EQ(after.sched_priority, before.sched_priority);
}

}  // namespace
