// The program frame of every transport-stream tool: options, start, wait, break, exit code.
#include "util/Shell.h"

#include <cstdio>
#include <exception>
#include <string>

#include "util/Breaks.h"
#include "util/Log.h"
#include "util/Panic.h"

namespace util {
namespace {

// One write, so that a line another thread prints cannot land inside it.
void PrintLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

Shell::~Shell() {
    // Still subscribed here means that Stop has not run. The handler captures this, so it must be
    // removed, and an exception leaving a destructor would end the program.
    if (break_id == kNoBreak) return;
    try {
        Breaks::Sub(break_id);
    } catch (...) {
    }
}

void Shell::Add(std::string word) {
    // A leading '-' alone decides, so a negative number such as "-5" lands among the options. An
    // empty word is kept as a parameter.
    if (!word.empty() && word[0] == '-') {
        options.push_back(std::move(word));
    } else {
        params.push_back(std::move(word));
    }
}

void Shell::Setup(int argc, const char* const argv[]) {
    // argv[0], the program's name, is skipped.
    for (int i = 1; i < argc; ++i) Add(argv[i] ? std::string(argv[i]) : std::string());
}

void Shell::Setup(std::string_view word) { Add(std::string(word)); }

void Shell::Setup(const std::vector<std::string>& words) {
    for (const auto& w : words) Add(w);
}

void Shell::Setup(std::initializer_list<std::string_view> words) {
    for (auto w : words) Add(std::string(w));
}

// Reading an option removes it, so whatever remains when CheckOptions runs was not recognized. One
// call removes one occurrence.
bool Shell::Option(const char* name) {
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (*it == name) {
            options.erase(it);
            return true;
        }
    }
    return false;
}

// "-n5" and "-n=5" both give "5". The name is matched as a prefix, so asking for "-n" also takes
// "-name=x"; ask for the longer name first.
bool Shell::Take(const char* name, std::string& value) {
    std::string_view prefix(name);
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (!std::string_view(*it).starts_with(prefix)) continue;
        std::string_view rest = std::string_view(*it).substr(prefix.size());
        if (rest.starts_with('=')) rest.remove_prefix(1);
        value.assign(rest);
        options.erase(it);
        return true;
    }
    return false;
}

bool Shell::Option(const char* name, std::string& value) { return Take(name, value); }

bool Shell::Option(const char* name, int& value) {
    std::string text;
    if (!Take(name, text)) return false;
    std::size_t used = 0;
    // stoi throws when there are no digits or the number does not fit an int. It stops quietly at
    // other text: "12x" uses 2 of 3 characters, which the next line refuses.
    value = std::stoi(text, &used, 10);
    if (used != text.size()) Panic::Fatal("invalid option value (int expected): " + text);
    return true;
}

bool Shell::Option(const char* name, double& value) {
    std::string text;
    if (!Take(name, text)) return false;
    std::size_t used = 0;
    value = std::stod(text, &used);
    if (used != text.size()) Panic::Fatal("invalid option value (double expected): " + text);
    return true;
}

bool Shell::Option(const char* name, bool& value) {
    std::string text;
    if (!Take(name, text)) return false;
    if (text == "true" || text == "yes") {
        value = true;
    } else if (text == "false" || text == "no") {
        value = false;
    } else {
        Panic::Fatal("invalid option value (true/false or yes/no expected): " + text);
    }
    return true;
}

bool Shell::CheckOptions() const {
    for (const auto& word : options) PrintLine("unrecognized option <" + word + ">");
    return options.empty();
}

void Shell::Break() {
    {
        // Under the lock, so a waiter between its test and its sleep cannot miss it.
        std::lock_guard lock(wait_mutex);
        broken.store(true);
    }
    wait_cv.notify_all();
    // Called after the lock is released, so OnBreak does not hold up threads waiting for
    // wait_mutex.
    OnBreak();
}

void Shell::Report(const char* what) {
    if (report_exceptions) Log::out(LogCritical, "Exception: {}", what);
    PrintLine(std::string("Shell: fatal error: ") + what);
}

// Leaves exit_code at -1 after an exception, 2 when Run returns false, 1 when options are left
// over and 0 on success. Stop picks its path from this value.
bool Shell::Start() {
    exit_code = -1;
    try {
        // Subscribed before Run, so a break during start-up is noticed. The test keeps a second
        // Start from subscribing twice.
        if (break_id == kNoBreak) break_id = Breaks::Add([this] { Break(); });
        if (!Run()) {
            exit_code = 2;
            return false;
        }
        exit_code = 1;
        // This check has to follow Run, which gets its chance to take options first.
        if (CheckOptions()) {
            exit_code = 0;
        } else {
            start_failed = true;
        }
    } catch (const std::exception& e) {
        Report(e.what());
        start_failed = true;
    }
    return exit_code == 0;
}

void Shell::Stop() {
    // Here only the 2 from a Run that returned false gets in, and Wait is skipped for it.
    if (exit_code > 1) {
        PrintLine("Shell: initialization failed (see syslog)");
    } else {
        // A failed start-up may have left work running: break it off so that
        // Wait can end it, and report the failure rather than Wait's verdict.
        if (start_failed && !broken.load()) Break();
        try {
            exit_code = Wait() ? 0 : 1;
        } catch (const std::exception& e) {
            Report(e.what());
            exit_code = 99;
        }
        // Overrides both Wait's result and the 99 of a Wait that threw.
        if (start_failed) exit_code = 2;
    }
    options.clear();
    options.shrink_to_fit();
    params.clear();
    params.shrink_to_fit();
    if (break_id != kNoBreak) {
        std::uint64_t id = break_id;
        // Cleared before Sub, so that the destructor does not unsubscribe again if Sub throws.
        break_id = kNoBreak;
        Breaks::Sub(id);
    }
}

int Shell::Main() {
    Start();
    Stop();
    return exit_code;
}

void Shell::WaitBreak() {
    std::unique_lock lock(wait_mutex);
    // The test makes this return at once when the break has already happened, and sends spurious
    // wake-ups back to sleep.
    wait_cv.wait(lock, [this] { return broken.load(); });
}

}  // namespace util
