// The fake service manager against libsystemd's own senders, so that what
// the daemon tests see through it is what systemd would see.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "FakeServiceManager.h"
#include "ServiceNotifier.h"
#include "qvtest/process.h"

namespace {

using servicetest::FakeServiceManager;
using namespace std::chrono_literals;

TEST(FakeServiceManager, ReceivesWhatSystemdNotifySends) {
    FakeServiceManager manager;
    qvtest::RunOptions options;
    options.env = {manager.Environment()};
    options.timeout = 30s;
    // Without --no-block it would wait for a receipt that ours never sends.
    auto r = qvtest::Run({"systemd-notify", "--no-block", "--ready", "--status=checking"}, options);
    ASSERT_FALSE(r.timedOut);
    auto m = manager.WaitFor("READY=1", 5s);
    ASSERT_TRUE(m) << r.err;
    EXPECT_TRUE(m->Has("STATUS=checking")) << m->text;
    EXPECT_EQ(m->uid, ::geteuid());
}

TEST(FakeServiceManager, TellsEachSenderByItsPid) {
    FakeServiceManager manager;
    ASSERT_EQ(::setenv("NOTIFY_SOCKET", manager.Address().c_str(), 1), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qvservice::ServiceNotifier::Ready();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    qvservice::ServiceNotifier::Stopping();
    ::unsetenv("NOTIFY_SOCKET");

    auto ready = manager.WaitFor("READY=1", 5s);
    auto stopping = manager.WaitFor("STOPPING=1", 5s);
    ASSERT_TRUE(ready && stopping);
    EXPECT_EQ(ready->pid, child);
    EXPECT_EQ(stopping->pid, ::getpid());
    EXPECT_EQ(ready->text, "READY=1");
    EXPECT_EQ(manager.Received().size(), 2u);
}

std::set<std::string> OpenDescriptors() {
    std::set<std::string> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        fds.insert(entry.path().filename().string());
    }
    return fds;
}

TEST(FakeServiceManager, NoServiceManagerMeansNothingToDo) {
    // A manager listens, but nobody announced it: whatever reached it would
    // have been sent to a guessed address.
    FakeServiceManager manager;
    ::unsetenv("NOTIFY_SOCKET");
    auto before = OpenDescriptors();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    errno = 0;
    qvservice::ServiceNotifier::Ready();
    qvservice::ServiceNotifier::Stopping();
    int error = errno;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error, 0) << std::strerror(error);
    EXPECT_EQ(OpenDescriptors(), before) << "a descriptor was opened or closed";

    // Datagrams from one sender arrive in order, so once the marker is in,
    // anything the two calls above had sent would be in too.
    ASSERT_EQ(::setenv("NOTIFY_SOCKET", manager.Address().c_str(), 1), 0);
    qvservice::ServiceNotifier::Stopping();
    ::unsetenv("NOTIFY_SOCKET");
    ASSERT_TRUE(manager.WaitFor("STOPPING=1", 5s));
    ASSERT_EQ(manager.Received().size(), 1u);
    EXPECT_EQ(manager.Received().front().text, "STOPPING=1");
}

}  // namespace
