// The fake service manager against libsystemd's own senders, so that what
// the daemon tests see through it is what systemd would see.
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(FakeServiceManager, NoServiceManagerMeansNothingToDo) {
    ::unsetenv("NOTIFY_SOCKET");
    // Must neither fail nor hang.
    qvservice::ServiceNotifier::Ready();
    qvservice::ServiceNotifier::Stopping();
}

}  // namespace
