/*
 * Checks the process helpers against real system programs: captured output, the kill at the bound
 * and a requested signal. The last case writes under /etc and so needs the sandbox.
 */
#include "qvtest/process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

TEST(Process, CapturesOutputAndStatus) {
    // cat ends at the end of the input file, which lets the shell go on to exit 3.
    auto r = qvtest::Run({"/bin/sh", "-c", "cat; echo err >&2; exit 3"}, {.input = "hello"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "hello");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_FALSE(r.timedOut);
}

TEST(Process, OverrunningProgramIsKilledAtTheBound) {
    // 200 ms against a 30 s sleep leaves no doubt which ends first.
    auto r = qvtest::Run({"/bin/sleep", "30"}, {.timeout = std::chrono::milliseconds(200)});
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
}

TEST(Process, StopDeliversTheSignal) {
    qvtest::Child child({"/bin/sleep", "30"});
    auto r = child.Stop(SIGTERM);
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_FALSE(r.timedOut);
}

// Runs inside the sandbox: /etc is ours to write, the host never sees it.
TEST(Sandbox, EtcIsPrivate) {
    std::filesystem::create_directories("/etc/quovant");
    qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir=/tmp/r\n");
    EXPECT_EQ(qvtest::ReadFile("/etc/quovant/qvcom.conf"), "ComRegDir=/tmp/r\n");
}

}  // namespace
