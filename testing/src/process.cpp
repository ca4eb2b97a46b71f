/*
 * Runs a program with its three standard streams on files in a private directory, so neither side
 * can block on a full pipe. Run builds a Child, waits for it and stops it once the bound has
 * passed. Wait and Stop both finish in Collect, which stores the result and sets m_done; later
 * calls return that result without touching the pid, which the system may have reused.
 */
#include "qvtest/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {
namespace {

std::string MakeTempDir() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qvtest.XXXXXX";
    // mkdtemp fills in the X's in place, so tmpl then holds the real path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp: " + std::string(strerror(errno)));
    return tmpl;
}

pid_t StartChild(const std::vector<std::string>& argv, const RunOptions& options,
                 const std::string& outPath, const std::string& errPath, const std::string& inPath) {
    if (argv.empty()) throw std::invalid_argument("empty argv");
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : options.env) {
        // The name keeps its '=', so "A=1" replaces "A=0" but leaves "AB=2" alone.
        auto name = e.substr(0, e.find('=') + 1);
        std::erase_if(envStore, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
        envStore.push_back(e);
    }
    std::vector<char*> args, envs;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // These pointers borrow from envStore, so they are taken only once it has stopped growing.
    // Both arrays are built before fork, because allocating in the child could deadlock on a lock
    // another thread held.
    for (auto& e : envStore) envs.push_back(e.data());
    envs.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork: " + std::string(strerror(errno)));
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and buffered output copied from the parent. A failed start
        // thus reaches the test as exit code 127, not as an exception.
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setpgid(0, 0);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(127);
        execvpe(args[0], args.data(), envs.data());
        _exit(127);
    }
    // Parent and child both set the group, so it exists whichever runs first; Collect and Stop
    // signal it by -pid.
    setpgid(pid, pid);
    return pid;
}

void SleepMs(long ms) {
    struct timespec ts{ms / 1000, (ms % 1000) * 1'000'000};
    // An interrupted nanosleep stores the remaining time in ts, so the loop sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string.
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << contents;
    if (!f) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir() : m_path(MakeTempDir()) {}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

Child::Child(const std::vector<std::string>& argv, const RunOptions& options) : m_dir(MakeTempDir()) {
    WriteFile(m_dir + "/in", options.input);
    m_pid = StartChild(argv, options, m_dir + "/out", m_dir + "/err", m_dir + "/in");
}

Child::~Child() {
    // Stop also reaps the program, before its directory is removed.
    if (!m_done) Stop(SIGKILL);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

RunResult Child::Collect(int status) {
    m_done = true;
    if (WIFEXITED(status)) m_result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) m_result.signal = WTERMSIG(status);
    m_result.out = Stdout();
    m_result.err = Stderr();
    // Whatever the program left running in its group goes with it.
    kill(-m_pid, SIGKILL);
    return m_result;
}

// Polls at least once, even with a bound of 0. An empty result means still running or a failed
// waitpid.
std::optional<RunResult> Child::Wait(std::chrono::milliseconds bound) {
    if (m_done) return m_result;
    auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) return Collect(status);
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        SleepMs(5);
    }
}

RunResult Child::Stop(int sig, std::chrono::milliseconds bound) {
    if (m_done) return m_result;
    kill(m_pid, sig);
    if (auto r = Wait(bound)) return *r;
    // The group goes first; the second kill reaches the program even if it changed groups.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    RunResult r = Collect(status);
    // Collect returned a copy, so the flag is set in both.
    m_result.timedOut = true;
    r.timedOut = true;
    return r;
}

std::string Child::Stdout() const { return ReadFile(m_dir + "/out"); }
std::string Child::Stderr() const { return ReadFile(m_dir + "/err"); }

RunResult Run(const std::vector<std::string>& argv, const RunOptions& options) {
    Child child(argv, options);
    if (auto r = child.Wait(options.timeout)) return *r;
    // Stop normally reaps within its own 5 seconds and then reports no timeout, so the flag is set
    // here.
    RunResult r = child.Stop(SIGKILL, std::chrono::seconds(5));
    r.timedOut = true;
    return r;
}

}  // namespace qvtest
