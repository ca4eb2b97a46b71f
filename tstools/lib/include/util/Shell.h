// The program frame of every transport-stream tool: options, start, wait, break, exit code.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// A tool derives from Shell and supplies Run (start-up) and Wait (the end
// of its work). Its main is always
//     Tool tool; tool.Setup(argc, argv); return tool.Main();
//
// Exit codes of Main:
//   0   Run and Wait returned true and every option word was taken;
//   1   Wait returned false;
//   2   start-up failed: Run returned false ("Shell: initialization failed
//       (see syslog)", Wait is not called), Run threw ("Shell: fatal error:
//       <text>"), or option words were left over ("unrecognized option <w>").
//       In the last two cases the work Run may have started is broken off
//       (as by SIGINT) and Wait still runs to clean it up;
//   99  Wait threw ("Shell: fatal error: <text>").
//
// SIGINT, from Start until Stop, sets the break flag, wakes the waiters and
// calls OnBreak on the signal thread; OnBreak should only set flags and
// cancel blocking operations. The third SIGINT of the process aborts it.
class Shell {
public:
    // Appends the words after the program name: those that start with '-'
    // to `options`, all others (the empty word too) to `params`.
    void Setup(int argc, const char* const argv[]);
    void Setup(std::string_view word);
    void Setup(const std::vector<std::string>& words);
    void Setup(std::initializer_list<std::string_view> words);

    // A flag: takes the first option word equal to `name`.
    bool Option(const char* name);
    // Takes the first option word that begins with `name`; the value is the
    // rest of the word, less one '=' right after `name`. Absent: false and
    // `value` keeps the caller's default. The typed forms remove the word
    // before converting and throw on bad text:
    //   int:    std::invalid_argument/std::out_of_range "stoi", or Panic
    //           "invalid option value (int expected): <value>" for trailing text;
    //   double: the same with "stod" and "(double expected)";
    //   bool:   "true"/"yes", "false"/"no", else Panic
    //           "invalid option value (true/false or yes/no expected): <value>".
    // For int and double `value` already holds the number when trailing text
    // makes the conversion fail.
    bool Option(const char* name, std::string& value);
    bool Option(const char* name, int& value);
    bool Option(const char* name, double& value);
    bool Option(const char* name, bool& value);

    // True when no option word is left; otherwise prints
    // "unrecognized option <word>" for each, in order, and returns false.
    bool CheckOptions() const;

    // Registers the break callback, runs Run and checks the options.
    // True when the exit code is 0 afterwards.
    bool Start();
    // Waits for the tool unless Run returned false, settles the exit code,
    // empties both lists and removes the break callback.
    void Stop();
    int Main();

    // Blocks until the break flag is set.
    void WaitBreak();
    // Waits until pred() holds (true) or a break came (false). pred is
    // called with `wait_mutex` held and at least every 100 ms, so it need
    // not be notified; a break is noticed within 100 ms.
    template <typename Pred>
    bool WaitFor(std::condition_variable& cv, Pred pred);

    bool Broken() const { return broken.load(); }
    int ExitCode() const { return exit_code; }

protected:
    Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    // Not virtual: a tool is always destroyed as its own type. Removes the
    // break callback when Stop did not, so no SIGINT reaches a dead tool.
    ~Shell();

    // The tool's start-up; false when it failed.
    virtual bool Run() = 0;
    // Blocks until the tool's work has ended and cleans up; true for a clean end.
    virtual bool Wait() = 0;
    // Called on every break after the break flag is set.
    virtual void OnBreak() {}

    bool report_exceptions = true;
    std::vector<std::string> options;
    std::vector<std::string> params;
    std::mutex wait_mutex;
    std::condition_variable wait_cv;
    std::atomic<bool> broken{false};
    static constexpr std::uint64_t kNoBreak = 999;
    std::uint64_t break_id = kNoBreak;
    int exit_code = 99;

private:
    void Add(std::string word);
    // Takes the word for `name` out of `options`; false when there is none.
    bool Take(const char* name, std::string& value);
    void Break();
    void Report(const char* what);

    // Run threw or left option words: the tool is stopped and exits with 2.
    bool start_failed = false;
};

template <typename Pred>
bool Shell::WaitFor(std::condition_variable& cv, Pred pred) {
    std::unique_lock lock(wait_mutex);
    for (;;) {
        if (broken.load()) return false;
        cv.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(100),
                      [&] { return broken.load() || pred(); });
        if (pred()) return true;
    }
}

}  // namespace util
