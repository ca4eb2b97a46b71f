// Running one external program as a child process: fork and execv, ended
// with SIGINT and SIGTERM and always collected.
#include "ExtAppMgr.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "qv/osutil.h"

namespace {

// How long a child may take to go after SIGTERM before it is killed.
constexpr int kReapPolls = 100;
constexpr int kReapPollMs = 10;

// Everything below runs in the child between fork and exec, where the
// process is a copy of a multi-threaded one: only calls that are safe after
// a fork, and no allocation.

void WriteAll(int fd, const char* text, std::size_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, text, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += done;
        n -= static_cast<std::size_t>(done);
    }
}

// Decimal text of v into buf (at least 12 bytes); answers its length.
std::size_t FormatInt(int v, char* buf) {
    char digits[12];
    std::size_t n = 0;
    unsigned int u = v < 0 ? 0u - static_cast<unsigned int>(v) : static_cast<unsigned int>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    std::size_t len = 0;
    if (v < 0) buf[len++] = '-';
    while (n > 0) buf[len++] = digits[--n];
    return len;
}

// Descriptors of ours, without close-on-exec, would otherwise stay open in
// the program, and so would the blocked signals and the ignored SIGPIPE of
// this process.
void CleanChild() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP) continue;
        sigaction(sig, &dfl, nullptr);
    }
    if (::close_range(3, ~0U, 0) != 0) {
        struct rlimit limit {};
        rlim_t top = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 65536;
        for (rlim_t fd = 3; fd < top; ++fd) ::close(static_cast<int>(fd));
    }
}

[[noreturn]] void ExecChild(char* const* argv, const std::string& failText) {
    CleanChild();
    ::execv(argv[0], argv);
    const int error = errno;
    char number[16];
    const std::size_t n = FormatInt(error, number);
    number[n] = '\n';
    WriteAll(STDOUT_FILENO, failText.data(), failText.size());
    WriteAll(STDOUT_FILENO, number, n + 1);
    // 127, as a shell reports a program it could not run; no exit handler
    // of the parent's copy may run here.
    ::_exit(127);
}

// Collects the child when it has ended; true when it is gone.
bool Collect(pid_t pid, int flags) {
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, flags);
        if (r == pid) return true;
        if (r == 0) return false;
        if (errno == EINTR) continue;
        // ECHILD: not ours to collect any more.
        return true;
    }
}

}  // namespace

ExtAppMgr::~ExtAppMgr() { StopApp(); }

bool ExtAppMgr::StartApp(std::vector<std::string> args) {
    if (m_hPid != 0 || args.empty()) return false;

    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    std::string display;
    for (auto& arg : args) {
        argv.push_back(arg.data());
        display += arg;
        display += ' ';
    }
    argv.push_back(nullptr);
    const std::string failText = "execv(" + display + ") = -1 error = ";

    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) ExecChild(argv.data(), failText);

    m_hPid = pid;
    const std::string line = "start app '" + display + "', pid = " + std::to_string(pid) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return true;
}

void ExtAppMgr::StopApp() {
    if (m_hPid == 0) return;
    const pid_t pid = m_hPid;
    DbgText("Try finish process with pid=%d...\n", static_cast<int>(pid));
    int step = 0;
    try {
        // The child is not collected before the signals, so the pid cannot
        // have passed to another process.
        ::kill(pid, SIGINT);
        step = 1;
        qv::Sleep(50);
        ::kill(pid, SIGTERM);
        step = 2;
        qv::Sleep(50);
        step = 3;
        bool gone = Collect(pid, WNOHANG);
        for (int i = 0; !gone && i < kReapPolls; ++i) {
            qv::Sleep(kReapPollMs);
            gone = Collect(pid, WNOHANG);
        }
        if (!gone) {
            DbgText("... process with pid=%d ignores SIGTERM, killing it.\n", static_cast<int>(pid));
            ::kill(pid, SIGKILL);
            Collect(pid, 0);
        }
    } catch (...) {
        DbgText("... EXCEPTION on finish process with pid=%d on step=%d.\n", static_cast<int>(pid), step);
    }
    m_hPid = 0;
    DbgText("... process with pid=%d finished NOW.\n", static_cast<int>(pid));
}

std::vector<std::string> ZonecasterArgs(const std::string& pathGenerator, int port, std::int32_t region,
                                        std::int32_t zone) {
    return {
        pathGenerator,
        "-out=udp:,127.0.0.1:" + std::to_string(port) + "?buf_size=188",
        "-r" + std::to_string(region),
        "-z" + std::to_string(zone) + "=1",
    };
}
