// Running real programs from tests: start, feed, wait with a bound, capture.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qvtest {

struct RunOptions {
    std::vector<std::string> env;          // "NAME=value" added to ours
    std::string input;                     // written to standard input, then closed
    std::string workingDirectory;          // empty: ours
    std::chrono::milliseconds timeout{60000};
};

struct RunResult {
    int exitCode = -1;      // valid when the program exited
    int signal = 0;         // non-zero when a signal ended it
    bool timedOut = false;  // killed because it overran the bound
    std::string out;
    std::string err;
};

// Runs argv[0] (searched in PATH when it has no slash) to completion.
RunResult Run(const std::vector<std::string>& argv, const RunOptions& options = {});

// A program left running while the test talks to it. Output goes to the
// files named by StdoutPath()/StderrPath(); the destructor stops it.
class Child {
public:
    Child(const std::vector<std::string>& argv, const RunOptions& options = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_pid; }
    // Sends sig and waits up to the bound; escalates to SIGKILL after it.
    RunResult Stop(int sig, std::chrono::milliseconds bound = std::chrono::seconds(10));
    // Waits for the program to end by itself, up to the bound.
    std::optional<RunResult> Wait(std::chrono::milliseconds bound);
    std::string Stdout() const;
    std::string Stderr() const;

private:
    RunResult Collect(int status);

    pid_t m_pid = -1;
    std::string m_dir;
    bool m_done = false;
    RunResult m_result;
};

// Polls pred every 10 ms until it holds or the bound passes.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds bound) {
    auto end = std::chrono::steady_clock::now() + bound;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        struct timespec ts{0, 10'000'000};
        nanosleep(&ts, nullptr);
    }
    return true;
}

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
// A fresh directory under $TMPDIR (or /tmp), removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
private:
    std::string m_path;
};

}  // namespace qvtest
