// The generator child: its command line, what it inherits, how it is asked
// to end, and that it is always collected.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ExtAppMgr.h"
#include "JsonLines.h"

namespace {

using vptest::json;

// Standard output of this process, and so of its children, into a file.
class CapturedStdout {
public:
    explicit CapturedStdout(const std::string& path) : m_path(path) {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~CapturedStdout() { Text(); }
    std::string Text() {
        if (m_saved >= 0) {
            std::fflush(stdout);
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        return qvtest::ReadFile(m_path);
    }

private:
    std::string m_path;
    int m_saved = -1;
};

// As the control server's configuration carries them.
struct GeneratorConfig {
    std::string pathGenerator;
    int nUdpPort4send = 19999;
    std::int32_t nRegID = 0;
    std::int32_t nZoneID = 0;
};

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        log = dir.Path() + "/fake.jsonl";
        ::setenv("VP_FAKE_LOG", log.c_str(), 1);
        ::unsetenv("VP_FAKE_MODE");
    }
    void TearDown() override { ::unsetenv("VP_FAKE_MODE"); }

    std::vector<json> Lines(const std::string& ev = "") { return vptest::Journal(log, ev); }
    std::vector<std::string> Signals() {
        std::vector<std::string> s;
        for (const auto& l : Lines("signal")) s.push_back(l["sig"]);
        return s;
    }
    bool Ready(std::size_t n = 1) {
        return qvtest::WaitFor([&] { return Lines("ready").size() >= n; }, std::chrono::seconds(10));
    }
    // True once pid is neither running nor waiting to be collected.
    static bool Gone(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD && ::kill(pid, 0) == -1 && errno == ESRCH;
    }

    qvtest::TempDir dir;
    std::string log;
};

TEST(ZonecasterArgs, NameTheOutputRegionAndZone) {
    struct Case {
        std::string path;
        int port;
        std::int32_t region, zone;
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"", 19999, 0, 0, {"", "-out=udp:,127.0.0.1:19999?buf_size=188", "-r0", "-z0=1"}},
        {"./Zonecaster", 20000, 5, 3, {"./Zonecaster", "-out=udp:,127.0.0.1:20000?buf_size=188", "-r5", "-z3=1"}},
        {"/opt/zc", 0, -1, -2147483647 - 1,
         {"/opt/zc", "-out=udp:,127.0.0.1:0?buf_size=188", "-r-1", "-z-2147483648=1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ZonecasterArgs(c.path, c.port, c.region, c.zone), c.argv) << c.path;
}

TEST_F(Generator, StartsCleanAndEndsOnInterruptThenTerminate) {
    // What this process would hand down if the child did not clean up: a
    // blocked signal, an ignored SIGPIPE, a descriptor without close-on-exec.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &block, &old), 0);
    struct sigaction ignore {}, oldPipe {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 3);

    ExtAppMgr app;
    const auto argv = ZonecasterArgs(VP_FAKE_GENERATOR, 20000, 5, 3);
    std::string out;
    {
        CapturedStdout capture(dir.Path() + "/stdout");
        ASSERT_TRUE(app.StartApp(argv));
        out = capture.Text();
    }
    ::close(stray);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);

    const pid_t pid = app.Pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(out, "start app '" + std::string(VP_FAKE_GENERATOR) +
                       " -out=udp:,127.0.0.1:20000?buf_size=188 -r5 -z3=1 ', pid = " + std::to_string(pid) + "\n");
    EXPECT_FALSE(app.StartApp(argv)) << "one child per manager";
    ASSERT_TRUE(Ready());
    auto start = Lines("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["pid"], pid);
    EXPECT_EQ(start[0]["argv"], json(argv));
    EXPECT_EQ(std::stoull(start[0]["blocked"].get<std::string>(), nullptr, 16), 0u) << "no signal blocked";
    const auto ignored = std::stoull(start[0]["ignored"].get<std::string>(), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << "SIGPIPE back to its default";
    EXPECT_EQ(start[0]["fds"], json({0, 1, 2}));

    app.StopApp();
    EXPECT_EQ(app.Pid(), 0);
    EXPECT_EQ(Signals(), (std::vector<std::string>{"INT", "TERM"}));
    EXPECT_TRUE(Gone(pid)) << "collected, no zombie";
    app.StopApp();  // nothing left to stop
}

TEST_F(Generator, AChildThatIgnoresBothSignalsIsKilledAndCollected) {
    ::setenv("VP_FAKE_MODE", "stubborn", 1);
    pid_t pid = 0;
    {
        ExtAppMgr app;
        ASSERT_TRUE(app.StartApp({VP_FAKE_GENERATOR}));
        pid = app.Pid();
        ASSERT_TRUE(Ready());
    }  // the destructor stops it
    EXPECT_EQ(Signals(), (std::vector<std::string>{"INT", "TERM"}));
    EXPECT_TRUE(Gone(pid));
}

TEST_F(Generator, AProgramThatCannotRunEndsTheChildWith127) {
    const std::string plain = dir.Path() + "/not-executable";
    qvtest::WriteFile(plain, "#!/bin/sh\n");
    ::chmod(plain.c_str(), 0644);
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {"", ENOENT},
        {dir.Path() + "/missing", ENOENT},
        {plain, EACCES},
        {"fake_generator", ENOENT},  // no PATH search, not even in the program's folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ExtAppMgr app;
        const auto argv = ZonecasterArgs(c.path, 19999, 0, 0);
        std::string out;
        siginfo_t info{};
        {
            CapturedStdout capture(dir.Path() + "/stdout");
            ASSERT_TRUE(app.StartApp(argv)) << "the failure shows only in the child";
            // Its end, seen without collecting it: StopApp must still do that.
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(app.Pid()), &info, WEXITED | WNOWAIT), 0);
            out = capture.Text();
        }
        EXPECT_EQ(info.si_code, CLD_EXITED);
        EXPECT_EQ(info.si_status, 127);
        const std::string failLine = "execv(" + c.path + " -out=udp:,127.0.0.1:19999?buf_size=188 -r0 -z0=1 ) = -1 error = " +
                                     std::to_string(c.error) + "\n";
        EXPECT_NE(out.find(failLine), std::string::npos) << out;
        const pid_t pid = app.Pid();
        app.StopApp();
        EXPECT_TRUE(Gone(pid));
    }
}

TEST_F(Generator, StartZonecasterRunsOneGeneratorUntilStopped) {
    const GeneratorConfig cfg{VP_FAKE_GENERATOR, 20001, 7, 9};
    std::unique_ptr<ExtAppMgr> running;
    ASSERT_TRUE(StartZonecaster(running, cfg));
    ASSERT_TRUE(running);
    const pid_t pid = running->Pid();
    ASSERT_TRUE(StartZonecaster(running, cfg)) << "already running counts as success";
    EXPECT_EQ(running->Pid(), pid);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Lines("start").size(), 1u);
    EXPECT_EQ(Lines("start")[0]["argv"],
              json({VP_FAKE_GENERATOR, "-out=udp:,127.0.0.1:20001?buf_size=188", "-r7", "-z9=1"}));

    StopZonecaster(running);
    EXPECT_FALSE(running);
    EXPECT_TRUE(Gone(pid));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"INT", "TERM"}));
    StopZonecaster(running);

    // A new one after the stop.
    ASSERT_TRUE(StartZonecaster(running, cfg));
    EXPECT_NE(running->Pid(), pid);
    ASSERT_TRUE(Ready(2));
    StopZonecaster(running);
}

}  // namespace
